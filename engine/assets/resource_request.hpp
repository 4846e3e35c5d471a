#pragma once
// An asynchronous load of one asset by path from the resource store (Resources::LoadAsync): done on
// a later frame, never inside the call. Shared between the engine and whoever waits for it; main
// thread only. A path with nothing of the asked type behind it completes with no asset (a broken
// file is logged by the store), as the synchronous load answers nullptr.

#include <memory>
#include <string>

#include "engine/assets/asset_query.hpp"
#include "engine/core/asset.hpp"
#include "engine/core/async_operation.hpp"

namespace engine {

class ResourceRequest : public AsyncOperation {
 public:
  // The loaded asset once done; nullptr before, and when nothing loaded.
  const std::shared_ptr<Asset>& asset() const { return asset_; }

  // Starts the load in the current world's resource store; it completes in the next frame's
  // routine phase.
  static std::shared_ptr<ResourceRequest> Start(std::string path, AssetQuery query);

  // Engine side: sets the asset and finishes the operation (once).
  void Complete(std::shared_ptr<Asset> loaded) {
    if (IsDone()) return;
    asset_ = std::move(loaded);
    Finish();
  }

 private:
  std::shared_ptr<Asset> asset_;
};

}  // namespace engine
