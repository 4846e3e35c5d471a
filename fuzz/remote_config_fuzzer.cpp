// The remote configuration: the input is a delivered configuration text, applied by the kit's
// manager in a world (refusals are reported through the kit's main-thread work, which a frame runs).

#include "engine/assets/asset_types.hpp"
#include "engine/core/world.hpp"
#include "fuzz/fuzz_support.hpp"
#include "kit/config/remote_config.hpp"
#include "kit/kit_statics.hpp"
#include "kit/kit_types.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/util/qv_utils.hpp"

namespace {

struct Setup {
  engine::World world;
  Setup() {
    fuzzsupport::QuietLog();
    engine::RegisterAssetTypes();
    YorvoKitInternal::RegisterKitTypes();
    YorvoKitInternal::ResetKitStatics();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string text(fuzzsupport::Text(data, size));
  YorvoKitInternal::RemoteConfigManager::Instance().ConfigInitialized(text);
  setup.world.StepFrames(1, 1.0f / 60.0f);
  YorvoKitInternal::RemoteConfig config;
  (void)YorvoKitInternal::QVUtils::TryDeserializeJson(text, config);
  return 0;
}
