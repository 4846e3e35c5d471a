#pragma once
// The assets of one world that were loaded by address, each with the number of loads not yet
// released: an asset stays loaded while any holder has not released it, and is dropped with the last
// release. Addresses are resource paths (relative to the content root). Loads by address are kept
// apart from the resource store's, so a release really lets the asset go. Main thread.

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/assets/asset_query.hpp"
#include "engine/core/asset.hpp"

namespace engine {

class World;

// The failure of a load by address: a refused or unknown address, a broken file, the wrong type.
class AssetLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AddressableStore {
 public:
  explicit AddressableStore(World& world) : world_(world) {}

  // The store of the current world, made on first use.
  static AddressableStore& Current();

  // The asset at `address` (loaded now, or already), counted as one more holder. Throws AssetLoadError.
  std::shared_ptr<Asset> Acquire(const std::string& address, const AssetQuery& query);
  // One holder fewer. False, with a warning, when the asset was not loaded by address (or was released
  // as often as it was loaded).
  bool Release(const Asset& asset);
  bool Release(const std::string& address);

  bool IsLoaded(const std::string& address) const { return loaded_.count(address) > 0; }
  int ReferenceCount(const std::string& address) const;
  // How many assets are loaded by address now (the live-asset count).
  int LoadedCount() const { return static_cast<int>(loaded_.size()); }

 private:
  struct Entry {
    std::shared_ptr<Asset> asset;
    int count = 0;
  };
  World& world_;
  std::unordered_map<std::string, Entry> loaded_;
};

}  // namespace engine
