#pragma once
// The static face of the current world's resource store (engine/assets/resource_store.hpp): assets
// by path relative to the content root, typed. Instantiate and InstantiateAsset make live copies of
// templates and run-time copies of data assets.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_query.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/assets/resource_request.hpp"
#include "engine/assets/resource_store.hpp"

namespace engine {

class Resources {
 public:
  // The asset of type T (or derived from it) at `path` ("AppManager", "Sprites/sun"); nullptr when
  // there is none. A refused path or a broken file is logged.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(ResourceStore::Current().Load(path, AssetQuery::Of<T>()));
  }
  // Every asset of type T under `folder` ("CallEventConfigs/") and its subfolders, ordered by file path.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : ResourceStore::Current().LoadAll(folder, AssetQuery::Of<T>())) out.push_back(std::static_pointer_cast<T>(a));
    return out;
  }
  // The same load, asynchronous: the request is done on a later frame, with the asset or none.
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string path) {
    return ResourceRequest::Start(std::move(path), AssetQuery::Of<T>());
  }
  static bool Exists(std::string_view path) { return ResourceStore::Current().Exists(path); }
  // Drops what nothing uses any more; the number dropped.
  static int UnloadUnusedAssets() { return ResourceStore::Current().UnloadUnused(); }
  static void SetContentRoot(std::string root) { ResourceStore::Current().SetContentRoot(std::move(root)); }
  static const std::string& ContentRoot() { return ResourceStore::Current().ContentRoot(); }
};

}  // namespace engine
