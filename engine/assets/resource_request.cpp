#include "engine/assets/resource_request.hpp"

#include "engine/assets/resource_store.hpp"
#include "engine/core/task.hpp"

namespace engine {

namespace {

// The load itself: one frame later, from the store that was current when it started. Parameters
// by value, so nothing of the caller is touched after the call returns.
Task<void> LoadLater(std::shared_ptr<ResourceRequest> request, ResourceStore* store, std::string path,
                     AssetQuery query) {
  co_await Tasks::NextFrame();
  request->Complete(store->Load(path, query));
}

}  // namespace

std::shared_ptr<ResourceRequest> ResourceRequest::Start(std::string path, AssetQuery query) {
  auto request = std::make_shared<ResourceRequest>();
  LoadLater(request, &ResourceStore::Current(), std::move(path), std::move(query)).Forget();
  return request;
}

}  // namespace engine
