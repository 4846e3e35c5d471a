// The kit's small helpers and records: 64-bit timestamps, the start-up message built from a
// configuration, root-object lookups, the host object, and the frame-rate and slow-frame reports.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/config/yorvo_kit_config_dto.hpp"
#include "kit/config/remote_config.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/managers/ui_manager.hpp"
#include "kit/managers/yorvo_kit_host.hpp"
#include "kit/popups/yorvo_kit_interstitial_circle_popup.hpp"
#include "kit/services/qv_frame_rate_service.hpp"
#include "kit/services/qv_performance_service.hpp"
#include "kit/util/qv_display_utils.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using YorvoKitInternal::QVUtils;

namespace {

// The shared world, clock, log and folder the tests use (world_, wall_, log_, folder_) are not
// declared here but inherited from the fixture.
class Utils : public kittest::KitFixture {};

// Sets the wall clock to each millisecond value and reads it back in both units. Halves round up:
// 499 ms past a second drops to 1'700'000'000, while 500 ms gives 1'700'000'001. The 2100 row
// would not fit a signed 32-bit count, so narrowing anywhere on the way would show.
TEST_F(Utils, TimestampsAreRoundedSecondsInSixtyFourBits) {
  struct {
    std::int64_t ms;
    std::int64_t seconds;
  } table[] = {
      {1'700'000'000'499, 1'700'000'000},
      {1'700'000'000'500, 1'700'000'001},
      {2'147'483'647'000, 2'147'483'647},  // the last second a 32-bit count holds
      {4'102'444'800'000, 4'102'444'800},  // 2100-01-01
      {0, 0},
  };
  for (const auto& row : table) {
    wall_->Set(row.ms);
    EXPECT_EQ(QVUtils::currentTimestamp(), row.seconds) << row.ms;
    EXPECT_EQ(QVUtils::currentTimestampMs(), row.ms);
  }
}

// The scale is dpi over 160: at 480 dpi three pixels make a point, so 300 px become 100. A dpi of
// 0 must leave the value as it is rather than divide by zero, hence 50 stays 50.
TEST_F(Utils, PixelsBecomePointsAtTheScreensDpi) {
  struct {
    float dpi;
    float px;
    float points;
  } table[] = {{160.0f, 300.0f, 300.0f}, {480.0f, 300.0f, 100.0f}, {320.0f, 1080.0f, 540.0f}, {0.0f, 50.0f, 50.0f}};
  for (const auto& row : table) {
    world_.ScreenData().dpi = row.dpi;
    // The y input is twice the x input, so an axis that was swapped or copied from the other would
    // fail.
    auto p = YorvoKitInternal::QVDisplayUtils::ConvertPxToPoints(row.px, 2 * row.px);
    EXPECT_FLOAT_EQ(p.x, row.points) << row.dpi;
    EXPECT_FLOAT_EQ(p.y, 2 * row.points) << row.dpi;
  }
}

// The anchor and the pivot are both the bottom-right corner, so the offset puts that corner at
// (1080 - 40, 60) = (1040, 60). Taking off the width of 200 gives the left edge, 840; the bottom
// edge stays at 60.
TEST_F(Utils, AnElementsScreenRectangleIsInPixelsFromTheBottomLeft) {
  world_.ScreenData().width = 1080;
  world_.ScreenData().height = 1920;
  auto* box = world_.CreateGameObject("button")->AddComponent<engine::RectTransform>();
  box->SetAnchorMin({1, 0});
  box->SetAnchorMax({1, 0});
  box->SetPivot({1, 0});
  box->SetAnchoredPosition({-40, 60});
  box->SetSizeDelta({200, 100});  // bottom-right corner, 40 in and 60 up
  engine::Vector2 position, size;
  YorvoKitInternal::QVDisplayUtils::GetScreenRectPx(box, position, size);
  EXPECT_EQ(position, (engine::Vector2{840, 60}));
  EXPECT_EQ(size, (engine::Vector2{200, 100}));
  // The out parameters still hold the last result, so a zero size shows that a null element
  // overwrites them instead of leaving old values behind.
  YorvoKitInternal::QVDisplayUtils::GetScreenRectPx(nullptr, position, size);
  EXPECT_EQ(size, (engine::Vector2{0, 0}));
}

// One canvas is set up twice, before and after init, so the second call has to pick up the new
// configuration and replace 10000 with 321.
TEST_F(Utils, TheKitsCanvasTakesTheConfiguredSortingOrder) {
  auto* canvas = world_.CreateGameObject("kit canvas")->AddComponent<engine::Canvas>();
  QVUtils::SetupCanvas(canvas);
  EXPECT_EQ(canvas->SortingOrder(), 10000) << "the default before the kit has a configuration";
  Library();
  auto config = std::make_shared<YorvoKitInternal::YorvoKitConfig>();
  config->appKey = kittest::kAppKey;
  config->canvasSortingOrder = 321;
  YorvoKit::init(config);
  QVUtils::SetupCanvas(canvas);
  EXPECT_EQ(canvas->SortingOrder(), 321);
  // No expectation follows: a null canvas only has to be tolerated without a crash.
  QVUtils::SetupCanvas(nullptr);
}

// One type lives in a namespace and the other in the global one, whose name must come through
// unchanged.
TEST_F(Utils, TypeNamesDropTheirNamespace) {
  EXPECT_EQ(QVUtils::TypeName<YorvoKitInternal::RemoteConfig>(), "RemoteConfig");
  EXPECT_EQ(QVUtils::TypeName<YorvoKitGameConfig>(), "YorvoKitGameConfig");
}

TEST_F(Utils, TheStartUpMessageCarriesTheConfigurationInItsOrder) {
  YorvoKitInternal::YorvoKitConfig config;
  config.appKey = "abcdefg";
  config.attributionConfigUpdate = true;
  config.overrideSystemLanguage = YorvoKitInternal::YorvoKitLanguage::ChineseTraditional;
  config.overrideAnalyticSegment = 3;
  config.disableInterstitial = true;
  config.playerId = "p1";
  // The comparison is on the dumped text, so key order counts as well as values. Fields left unset
  // still appear with their defaults, and the language is written as its code, "zh-Hant".
  EXPECT_EQ(YorvoKitInternal::YorvoKitConfigDTO::From(config).ToJson().dump(),
            R"({"appKey":"abcdefg","attributionConfigUpdate":true,"overrideSystemLanguage":"zh-Hant",)"
            R"("overrideAnalyticSegment":3,"disableAutoBanner":false,"disableAutoBannerTimeouts":false,)"
            R"("disableInterstitial":true,"customNotificationRequest":false,"disableBanner":false,)"
            R"("facebookAutoLoggingEnabled":true,"playerId":"p1"})");
  // The sorting order has its default but is not part of the expected message.
  EXPECT_EQ(config.canvasSortingOrder, 10000);
}

TEST_F(Utils, TheTemplateRegistryIsLoadedOnceAndKept) {
  auto first = YorvoKitInternal::YorvoKitAssets::Instance();
  ASSERT_NE(first, nullptr);
  // Compares the pointers, so a second load that produced an equal copy would still fail.
  EXPECT_EQ(YorvoKitInternal::YorvoKitAssets::Instance(), first);
  EXPECT_NE(first->riiPopup, nullptr);
  // Templates the registry leaves out (no view of the game shows them) stay empty.
  EXPECT_EQ(first->advertisingIdPopup, nullptr);
  EXPECT_EQ(first->offerwallRewardPopup, nullptr);
}

TEST_F(Utils, AStoreWithoutTheRegistryIsAKitError) {
  // The content root moves before this test's first lookup, because a registry is kept once it has
  // been loaded.
  engine::Resources::SetContentRoot(folder_);
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  EXPECT_EQ(YorvoKitInternal::YorvoKitAssets::Instance(), nullptr);
  EXPECT_EQ(log_.Count("[YorvoKitAssets] No registry in the resource store: YorvoKitAssets"), 1);
}

// An empty type of this test's own, so the search cannot match a component that something else put
// in the world.
class Marker : public engine::Component {};

TEST_F(Utils, FindsAComponentOnlyOnRootObjectsOfTheActiveScene) {
  world_.Scenes().Register("Level", [](engine::Scene& scene) {
    auto* root = scene.CreateGameObject("root");
    engine::GameObject::Create("child", root->GetTransform())->AddComponent<Marker>();
  });
  world_.Scenes().LoadScene("Level");
  // The only Marker so far sits on a child, which the search must not descend to.
  EXPECT_EQ(QVUtils::FindComponentOnRootObjects<Marker>(), nullptr);
  auto* second = world_.CreateGameObject("second");
  auto* marker = second->AddComponent<Marker>();
  EXPECT_EQ(QVUtils::FindComponentOnRootObjects<Marker>(), marker);
  world_.Destroy(second);
  // No frame is stepped after Destroy, so the lookup must ignore the destroyed object at once.
  EXPECT_EQ(QVUtils::FindComponentOnRootObjects<Marker>(), nullptr);
}

TEST_F(Utils, TheHostIsMadeOnceAndKeptAcrossScenes) {
  world_.Scenes().Register("A", [](engine::Scene&) {});
  world_.Scenes().Register("B", [](engine::Scene&) {});
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  // The kit's views: the kit UI object and the countdown popup, each once, kept across scenes.
  auto views = [] {
    int kitUi = 0, countdown = 0;
    auto& scenes = engine::World::Current().Scenes();
    std::vector<engine::Scene*> all = scenes.Scenes();
    // Kept roots live in a scene of their own, which is added by hand. If the list already held
    // it, each kept view would count twice and the checks for exactly one would fail.
    all.push_back(&scenes.KeptScene());
    for (engine::Scene* scene : all) {
      for (engine::GameObject* root : scene->RootObjects()) {
        // Each comparison adds 1 on a match and 0 otherwise.
        kitUi += root->Name() == YorvoKitInternal::UIManager::kKitUiObjectName;
        countdown += root->Name() == YorvoKitInternal::YorvoKitInterstitialCirclePopup::kObjectName;
      }
    }
    return std::make_pair(kitUi, countdown);
  };
  YorvoKitInternal::UIManager::Init();  // the world's first, empty scene is loaded already
  EXPECT_EQ(views(), std::make_pair(1, 1));
  auto* host = YorvoKitInternal::YorvoKitHost::Instance();
  ASSERT_NE(host, nullptr);
  // A second Init must reuse what the first one made; the later count of views covers this call as
  // well as the scene loads.
  YorvoKitInternal::UIManager::Init();
  EXPECT_EQ(YorvoKitInternal::YorvoKitHost::Instance(), host);
  world_.Scenes().LoadScene("A");
  world_.Scenes().LoadScene("B");
  Step();
  // Asserted before the pointer is used again: it was taken before two scene loads and would
  // dangle if the host had been replaced.
  ASSERT_EQ(YorvoKitInternal::YorvoKitHost::Instance(), host);
  EXPECT_EQ(host->Name(), "[YorvoKit]");
  EXPECT_EQ(views(), std::make_pair(1, 1)) << "later scenes find the views kept";
  EXPECT_EQ(YorvoKitInternal::UIManager::KitUi()->GetComponent<engine::Canvas>()->SortingOrder(), 10000);
}

TEST_F(Utils, ALevelsFrameRateIsReportedAtItsEnd) {
  InitAndWait();
  YorvoKit::trackLevelStarted("level_3", 3);
  world_.StepFrames(30, 1.0f / 60.0f);
  world_.StepFrames(2, 1.0f / 10.0f);  // two slow frames
  YorvoKit::trackLevelCompleted("level_3", 3, 0);
  auto events = Events("qv_fps_tag");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].args.Get<std::string>(5), "level_3");
  // 32 / 0.7 is about 45.7, so the reported rate is rounded; cutting off the fraction would give
  // 45.
  EXPECT_EQ(events[0].args.Get<std::int64_t>(1), 46);  // 32 frames in 0.7 s
  EXPECT_EQ(events[0].args.Get<std::int64_t>(2), 10);  // the slowest frame
  EXPECT_TRUE(Events("qv_performance_spikes").empty());  // 2 slow frames, 4 needed
}

// Five frames of 1/15 s pass the threshold of four, and the ten at 1/60 s are not counted as slow,
// so the first checked argument is 5.
TEST_F(Utils, ALevelWithEnoughSlowFramesIsReported) {
  InitAndWait();
  YorvoKit::trackLevelStarted("level_4", 4);
  world_.StepFrames(10, 1.0f / 60.0f);
  world_.StepFrames(5, 1.0f / 15.0f);
  YorvoKit::trackLevelCompleted("level_4", 4, 0);
  auto events = Events("qv_performance_spikes");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].args.Get<std::int64_t>(1), 5);
  EXPECT_EQ(events[0].args.Get<std::int64_t>(2), 15);
}

// The remote text has to be in the library before the kit starts. The flag stops the performance
// service only; the frame-rate service keeps running.
TEST_F(Utils, FrameRateTagsAreOffWhenTheRemoteConfigurationSaysSo) {
  auto c = kittest::FastConfig();
  c.remoteConfigText = R"({"runtime":{"fps_tag_enabled":0}})";
  Library(c);
  StartKit();
  // Waits for the end of start-up, since a service that had merely not started yet would also
  // report that it is not running.
  ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
  EXPECT_FALSE(YorvoKitInternal::QVPerformanceService::Instance().IsRunning());
  EXPECT_TRUE(YorvoKitInternal::QVFrameRateService::Instance().IsRunning());
}

}  // namespace
