#pragma once
// The static face of the current world's addressable store: asynchronous, typed loads by address that
// complete on a later frame (never inside the call), and explicit, counted releases. Two loads of one
// address give the same asset (compare the pointers for identity); it stays loaded until both are
// released. A failed load (refused or unknown address, broken file, wrong type) faults its task with
// an AssetLoadError.
//
//   std::shared_ptr<Level> level = co_await Addressables::LoadAssetAsync<Level>(reference);
//   ...
//   Addressables::Release(level);

#include <memory>
#include <string>

#include "engine/assets/addressable_store.hpp"
#include "engine/assets/asset_query.hpp"
#include "engine/assets/asset_reference.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/core/task.hpp"

namespace engine {

class Addressables {
 public:
  template <class T>
  static Task<std::shared_ptr<T>> LoadAssetAsync(std::string address) {
    AddressableStore& store = AddressableStore::Current();
    std::string error;
    if (!ResourceStore::CheckPath(address, false, error)) throw AssetLoadError(error);
    co_await Tasks::NextFrame();
    co_return std::static_pointer_cast<T>(store.Acquire(address, AssetQuery::Of<T>()));
  }
  template <class T>
  static Task<std::shared_ptr<T>> LoadAssetAsync(const AssetReference& reference) {
    return LoadAssetAsync<T>(reference.Address());
  }

  // One release per completed load. Releasing what is not loaded by address is a warning.
  static void Release(const std::shared_ptr<Asset>& asset) {
    if (asset) AddressableStore::Current().Release(*asset);
  }
  static void Release(const AssetReference& reference) { AddressableStore::Current().Release(reference.Address()); }

  static bool IsLoaded(const std::string& address) { return AddressableStore::Current().IsLoaded(address); }
  static int ReferenceCount(const std::string& address) { return AddressableStore::Current().ReferenceCount(address); }
  static int LoadedCount() { return AddressableStore::Current().LoadedCount(); }
};

}  // namespace engine
