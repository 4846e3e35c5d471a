#include "kit/prefabs/yorvo_kit_assets.hpp"

#include "engine/assets/resources.hpp"
#include "kit/kit_types.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {
std::shared_ptr<YorvoKitAssets>& Kept() {
  static std::shared_ptr<YorvoKitAssets> kept;
  return kept;
}
}  // namespace

std::shared_ptr<YorvoKitAssets> YorvoKitAssets::Instance() {
  auto& kept = Kept();
  if (!kept) {
    // The registry and its templates are made of the kit's own component types; whoever starts the
    // kit need not have registered them.
    RegisterKitTypes();
    kept = engine::Resources::Load<YorvoKitAssets>(kResourcePath);
    if (!kept) YorvoKitDebug::LogError(std::string("[YorvoKitAssets] No registry in the resource store: ") + kResourcePath);
  }
  return kept;
}

void YorvoKitAssets::ResetInstance() { Kept().reset(); }

}  // namespace YorvoKitInternal
