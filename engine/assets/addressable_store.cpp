/*
 * Counts the holders of assets loaded by address. The first Acquire loads through the world's
 * resource store, bypassing its cache, and later ones share that asset; each must be matched by
 * one Release, and the last erases the entry.
 */
#include "engine/assets/addressable_store.hpp"

#include "engine/assets/resource_store.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

AddressableStore& AddressableStore::Current() {
  World& world = World::Current();
  if (AddressableStore* store = world.FindService<AddressableStore>()) return *store;
  auto store = std::make_shared<AddressableStore>(world);
  world.SetService(store);
  return *store;
}

std::shared_ptr<Asset> AddressableStore::Acquire(const std::string& address, const AssetQuery& query) {
  auto it = loaded_.find(address);
  if (it != loaded_.end()) {
    // Checked before counting, so a refused request adds no holder that would need releasing.
    if (!query.accepts(*it->second.asset)) {
      throw AssetLoadError("asset '" + address + "' is a " + TypeRegistry::TypeName(TypeOf(*it->second.asset)) + ", not a " +
                           TypeRegistry::TypeName(query.type));
    }
    it->second.count++;
    return it->second.asset;
  }
  ResourceStore* store = world_.FindService<ResourceStore>();
  if (!store) throw AssetLoadError("asset '" + address + "' cannot be loaded: no resource store is installed");
  std::string error;
  std::shared_ptr<Asset> asset = store->LoadUncached(address, query, error);
  if (!asset) throw AssetLoadError("Loading the asset at address '" + address + "' failed: " + error);
  // Recorded only after a successful load, so a failed address can be tried again.
  loaded_[address] = Entry{asset, 1};
  return asset;
}

bool AddressableStore::Release(const Asset& asset) {
  auto it = loaded_.find(asset.AssetPath());
  // The same path is not enough: an instance loaded another way must not use up a holder of this
  // one.
  if (it == loaded_.end() || it->second.asset.get() != &asset) {
    Log::Warning("Release of an asset that is not loaded by address: '" + asset.AssetName() + "'");
    return false;
  }
  // Erasing drops the store's own reference; the asset itself lives on while other shared pointers
  // hold it.
  if (--it->second.count <= 0) loaded_.erase(it);
  return true;
}

bool AddressableStore::Release(const std::string& address) {
  auto it = loaded_.find(address);
  if (it == loaded_.end()) {
    Log::Warning("Release of an address that is not loaded: '" + address + "'");
    return false;
  }
  if (--it->second.count <= 0) loaded_.erase(it);
  return true;
}

int AddressableStore::ReferenceCount(const std::string& address) const {
  auto it = loaded_.find(address);
  return it == loaded_.end() ? 0 : it->second.count;
}

}  // namespace engine
