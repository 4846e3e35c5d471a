// QVUtils' reads of the resource store.
#include "engine/assets/resources.hpp"
#include "engine/assets/text_asset.hpp"
#include "kit/Internal/Utils/qv_utils.hpp"

namespace YorvoKitInternal {

// Returns an owned copy, so the text outlives the local asset handle. A missing asset is logged
// and gives an empty string, which callers cannot tell from an empty asset.
std::string QVUtils::GetScriptingDefineSymbols() {
  constexpr const char* kPath = "YorvoKit/yorvokit_platform_defines";
  auto text = engine::Resources::Load<engine::TextAsset>(kPath);
  if (!text) {
    YorvoKitDebug::LogError(std::string("[QVUtils] Platform defines not found: ") + kPath);
    return {};
  }
  return std::string(text->Text());
}

}  // namespace YorvoKitInternal
