// The reward-instead-of-interstitial popup from the native request to its laid-out full view, with
// a document that restyles every view (its pictures from the resource store): the request's reward
// and the document read, both views restyled, the timers set, the full view shown and laid out.
//   - BM_RiiFirstShow: the popup made from its template first (as the first offer of a run);
//   - BM_RiiLaterShow: the popup kept from an earlier offer (every later offer).
// Run: cmake --preset release && cmake --build --preset release -j6 --target kit_bench && build/release/bench/kit_bench

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/storage/files.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "kit/kit_statics.hpp"
#include "kit/kit_types.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"

namespace {

using namespace YorvoKitInternal;

const char* kReward = R"({"type":1,"amount":120,"duration":0,"localization_code":"","probability":100})";

struct Fixture {
  Fixture() {
    engine::Log::SetConsoleOutput(false);
    engine::RegisterEngineTypes();
    RegisterKitTypes();
    engine::InstallDataLayer(world, engine::DataLayerSettings{std::string(PUZZLE_SOURCE_DIR) + "/content/resources", "Scenes", ""});
    ResetKitStatics();
    std::string document = *engine::Files::ReadAllText(std::string(PUZZLE_SOURCE_DIR) + "/tests/kit/fixtures/rii_restyle_document.json");
    for (std::size_t at = 0; (at = document.find("http://pictures.invalid/", at)) != std::string::npos;) {
      document.replace(at, 24, "res:Sprites/KitUi/");
    }
    auto remote = nlohmann::ordered_json::parse(*engine::Files::ReadAllText(std::string(PUZZLE_SOURCE_DIR) + "/content/native/remote_config.json"));
    remote["game_settings"]["rii_config_ui"] = document;
    RemoteConfigManager::Instance().ConfigInitialized(remote.dump());
    world.Step(1.0f / 60);
  }
  ~Fixture() { ResetKitStatics(); }

  // False when no popup came (the figure would measure nothing).
  bool Offer() {
    AdsManager::Instance().OnRewardInsteadInterstitialUiStart(1, 10, kReward);
    if (!YorvoKitRiiPopup::IsShowing()) return false;
    YorvoKitRiiPopup& popup = YorvoKitRiiPopup::GetInstance();
    engine::Transform* box = popup.GetTransform().Find("Full/Box");
    engine::LayoutRebuilder::RebuildImmediate(*box->GetGameObject().GetComponent<engine::RectTransform>());
    return true;
  }

  engine::World world;
};

void BM_RiiFirstShow(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh popup each time: the template is instantiated inside the timed part (the template
    // file itself stays loaded, as after the first offer's registry load).
    YorvoKitRiiPopup& live = YorvoKitRiiPopup::GetInstance();
    live.Hide();
    f.world.Destroy(&live.GetGameObject());
    f.world.Step(1.0f / 60);
    YorvoKitRiiPopup::ResetInstance();
    state.ResumeTiming();
    if (!f.Offer()) state.SkipWithError("the popup did not show");
  }
}
BENCHMARK(BM_RiiFirstShow)->Unit(benchmark::kMillisecond);

void BM_RiiLaterShow(benchmark::State& state) {
  Fixture f;
  if (!f.Offer()) state.SkipWithError("the popup did not show");
  for (auto _ : state) {
    state.PauseTiming();
    YorvoKitRiiPopup::GetInstance().Hide();
    state.ResumeTiming();
    if (!f.Offer()) state.SkipWithError("the popup did not show");
  }
}
BENCHMARK(BM_RiiLaterShow)->Unit(benchmark::kMillisecond);

}  // namespace
