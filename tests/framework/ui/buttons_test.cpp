// The framework's buttons under scripted touches: the settings toggle's store, look and broadcast,
// the configurable button's press-state animations, click strategies and ad mark, and the rewarded-ad
// button's looks, availability poll and re-Inits on the frame clock.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/sprite.hpp"
#include "engine/storage/preferences.hpp"
#include "engine/ui/image.hpp"
#include "framework/ads/ads_reward.hpp"
#include "framework/framework_types.hpp"
#include "framework/managers/network.hpp"
#include "framework/ui/ui_base_anim_util.hpp"
#include "framework/ui/buttons/ads_button.hpp"
#include "framework/ui/buttons/button_controller.hpp"
#include "framework/ui/buttons/settings_button.hpp"
#include "framework/ui/core_ui_events.hpp"
#include "tests/engine/support/ui_touch_scene.hpp"

namespace {

using namespace Quelvar::Core::Ui;
using Quelvar::Core::Network;

constexpr engine::Vector2 kButtonAt{100, 100};

// Touch scene shared by all the button tests. The event hub and the network flag are static, so
// they are reset both on entry and on exit; otherwise one test's listeners or offline state would
// leak into the next. Listeners must be added after the scene is built, since the constructor
// clears them.
struct ButtonScene : enginetest::UiTouchScene {
  ButtonScene() {
    engine::Log::SetConsoleOutput(false);
    engine::Log::AddSink(log);
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    CoreUiEvents::Reset();
    Network::Reset();
    canvas = Canvas("canvas");
  }
  ~ButtonScene() {
    engine::Log::RemoveSink(log);
    CoreUiEvents::Reset();
    Network::Reset();
  }
  // A 100 x 100 button centred on kButtonAt, with an image, and marks under it.
  template <class B>
  B* Make() {
    engine::GameObject* object = Element(canvas, "button", kButtonAt.x - 50, kButtonAt.y - 50, 100, 100, false);
    // The image is added before the button, so the button can find it on its own object from the
    // start.
    object->AddComponent<engine::Image>();
    return object->AddComponent<B>();
  }
  // Creates a child object of the button, to be assigned to one of its icon members.
  engine::GameObject* Mark(engine::Component* button, const std::string& name) {
    return engine::GameObject::Create(name, button->GetTransform());
  }
  void TapButton() { Tap(kButtonAt); }

  // Initialised before the constructor body runs, which is what lets that body register it as a
  // sink.
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  engine::GameObject* canvas = nullptr;
};

std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name) {
  auto sprite = engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color::White(), 4, 4);
  // The name given here is what the warning about a missing state sprite prints.
  sprite->SetAssetIdentity("Sprites/" + name, name);
  return sprite;
}

// A player that notes the kinds it is asked for and ends each at once.
class AnimTypeRecorder : public UiBaseAnimUtil {
 public:
  std::vector<AnimType> played;
  void PlayByType(AnimType type, PlayStateReporter playState) override {
    // Notes the kind first and then hands over to the base player, so the reporter is still served
    // and the button is not left waiting.
    played.push_back(type);
    UiBaseAnimUtil::PlayByType(type, std::move(playState));
  }
};

// ---- settings toggle ----

TEST(SettingsToggle, SavesDrawsAndBroadcastsItsStateAndFlipsItOnATap) {
  ButtonScene scene;
  std::vector<std::pair<int, bool>> broadcast;
  CoreUiEvents::OnSettingsChanged.Add([&](int setting, bool state) { broadcast.emplace_back(setting, state); });
  auto* toggle = scene.Make<SettingsButton>();
  // Both sprites are assigned before Init, because Init already draws the state.
  toggle->m_onStateSprite = NamedSprite("on");
  toggle->m_offStateSprite = NamedSprite("off");
  auto* image = toggle->GetComponent<engine::Image>();

  // Init saves, draws and broadcasts by itself, so its call accounts for the first of the three
  // pairs compared at the end.
  toggle->Init(1, true);
  EXPECT_EQ(engine::Preferences::GetString("Setting_1"), "true");
  EXPECT_EQ(image->GetSprite(), toggle->m_onStateSprite);
  scene.TapButton();
  EXPECT_EQ(engine::Preferences::GetString("Setting_1"), "false");
  EXPECT_EQ(image->GetSprite(), toggle->m_offStateSprite);
  scene.TapButton();
  EXPECT_TRUE(toggle->SettingState());
  EXPECT_EQ(broadcast, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {1, true}}));
}

TEST(SettingsToggle, WithoutBothSpritesWarnsAndAnUnreadableValueReadsFalse) {
  ButtonScene scene;
  auto* toggle = scene.Make<SettingsButton>();
  // The off sprite is left null on purpose; the warning names the sprite that exists and prints
  // null for the other.
  toggle->m_onStateSprite = NamedSprite("on");
  toggle->Init(2, true);
  EXPECT_TRUE(scene.log->Contains("No available one of state sprites OnStateSprite on, OffStateSprite null"));
  EXPECT_TRUE(toggle->SettingState()) << "the value is saved all the same";

  // The state is read from the store on each question, not from a copy in the button, so damaging
  // the stored text is enough to change the answer. It then counts as a missing key.
  engine::Preferences::SetString("Setting_2", "{broken");
  EXPECT_FALSE(toggle->SettingState());
  EXPECT_TRUE(scene.log->Contains("No exist data with key Setting_2"));
}

// ---- configurable button ----

TEST(ConfigurableButton, PlaysItsPressStatesAndRunsItsClickThroughItsHandler) {
  ButtonScene scene;
  auto* button = scene.Make<ButtonController>();
  auto* player = button->GetGameObject().AddComponent<AnimTypeRecorder>();
  // The cast spells out the exact member signature that Bind receives. The listener is added
  // before any frame runs, so the list below would also show an animation played at start.
  button->m_changeButtonState.AddListener(TarnellEventAnimType::Handler::Bind(player, static_cast<void (AnimTypeRecorder::*)(AnimType, PlayStateReporter)>(&AnimTypeRecorder::PlayByType)));

  // Stands in for a click strategy: it receives the action and the name and decides itself whether
  // to run the action. The name must arrive as a std::string inside the any, since any_cast throws
  // for any other type, a const char* included.
  struct NamingHandler : IButtonHandler {
    std::vector<std::string> names;
    void Handle(std::function<void()> action, std::any args) override {
      names.push_back(std::any_cast<std::string>(args));
      if (action) action();
    }
  };
  auto handler = std::make_shared<NamingHandler>();
  int clicks = 0;
  // The click is not called directly but given to the handler together with "skip", so both the
  // count and the recorded names must grow by one per tap.
  button->SetButtonLogic([&] { ++clicks; }, handler, "skip", nullptr);

  scene.TapButton();
  scene.TapButton();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(handler->names, (std::vector<std::string>{"skip", "skip"}));
  // Each tap plays Pressed and then Normal, and nothing else is played before or between them.
  EXPECT_EQ(player->played, (std::vector<AnimType>{AnimType::Pressed, AnimType::Normal, AnimType::Pressed, AnimType::Normal}));
  button->SetInteractable(false);
  // The disabled look is checked after one more frame, and only as the last kind played.
  scene.Frame();
  EXPECT_EQ(player->played.back(), AnimType::Disable);
}

// withLogic says whether the button is given click logic, network is the connection flag, and
// ready is the mark expected to show.
struct AdsMarkCase {
  const char* name;
  bool withLogic;
  bool network;
  bool ready;
};
// GoogleTest finds this by argument type and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const AdsMarkCase& c, std::ostream* os) { *os << c.name; }

class ConfigurableAdsButton : public ::testing::TestWithParam<AdsMarkCase> {};

TEST_P(ConfigurableAdsButton, ShowsTheReadyMarkOnlyWithNetworkAndAnAllowingStatus) {
  const AdsMarkCase& c = GetParam();
  ButtonScene scene;
  auto* button = scene.Make<ButtonController>();
  // The type is set before the first frame, so Start already sees an ads button.
  button->m_buttonType = ButtonType::Ads;
  engine::GameObject* icon = scene.Mark(button, "ready");
  engine::GameObject* download = scene.Mark(button, "loading");
  button->m_adsIcon = icon;
  button->m_adsDownload = download;
  // Action and handler may both be null here; the test only needs the button to have logic whose
  // status can be asked.
  if (c.withLogic) button->SetButtonLogic(nullptr, nullptr, "reward", nullptr);
  scene.Frame();  // Start: checks the connection, which marks the network available
  // Has to come after the first frame, or the check in Start would overwrite the case's value.
  Network::IsNetworkAvailable = c.network;
  // At 60 frames a second, 70 frames are about 1.17 seconds, enough to pass one look at a
  // one-second interval.
  scene.Frames(70);  // the next look, a second later
  EXPECT_EQ(icon->ActiveSelf(), c.ready);
  EXPECT_EQ(download->ActiveSelf(), !c.ready);
}

// Of the two conditions, each is missing once while the other holds, so neither can be dropped
// from the button unnoticed. The last argument turns the case name into the test name, which
// GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ConfigurableAdsButton,
                         ::testing::Values(AdsMarkCase{"Allowed", true, true, true}, AdsMarkCase{"Offline", true, false, false},
                                           AdsMarkCase{"WithoutLogicNotAllowed", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- rewarded-ad button ----

// A reward whose availability the test switches, counting the questions, and whose views the test
// ends.
class ScriptedReward : public Quelvar::Core::Ads::AdsReward {
 public:
  // The callback counts rewards through this. The base is built before the counters get their
  // initial values, so it must not run during construction, or its count would be overwritten.
  ScriptedReward() : AdsReward([this] { ++rewards; }, "skip", {}) {}
  bool IsAllow() override {
    ++questions;
    return available;
  }
  // Leaves the view open by keeping the handler; nothing is reported until the test calls Close.
  void ShowRewardedVideo(const std::string&, std::function<void(bool)> handler) override { open = std::move(handler); }
  void Close(bool watched) {
    // The handler is taken out and the member emptied before the call, so a handler that opens
    // another view does not have it wiped afterwards. A second Close finds nothing and does
    // nothing.
    auto handler = std::move(open);
    open = nullptr;
    if (handler) handler(watched);
  }
  bool available = false;
  int questions = 0;
  int rewards = 0;
  std::function<void(bool)> open;
};

// Adds a rewarded-ad button with both marks and counters on its three events. Init is left to each
// test, because switches such as the polling mode or the base state are set before it.
struct AdsButtonScene : ButtonScene {
  AdsButtonScene() {
    button = Make<AdsButton>();
    button->m_adsIcon = Mark(button, "ready");
    button->m_adsDownload = Mark(button, "loading");
    button->OnAdLoaded.Add([this] { ++loaded; });
    button->OnAdsLoadingError.Add([this] { ++loadingErrors; });
    button->OnInternetError.Add([this] { ++internetErrors; });
  }
  // Seconds on the frame clock.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Counts only the questions asked during the given time, so one asked by Init is left out. 2.0
  // seconds become 120 frames, in which a half-second poll asks four times.
  int QuestionsOver(float s) {
    const int before = reward->questions;
    Seconds(s);
    return reward->questions - before;
  }
  // Looks at the marks themselves, so a state that changes without being drawn is noticed.
  bool ReadyShown() const { return button->m_adsIcon->ActiveSelf(); }
  bool LoadingShown() const { return button->m_adsDownload->ActiveSelf(); }

  AdsButton* button = nullptr;
  std::shared_ptr<ScriptedReward> reward = std::make_shared<ScriptedReward>();
  int loaded = 0, loadingErrors = 0, internetErrors = 0;
};

TEST(RewardedButton, PollsEveryHalfSecondUntilAnAdIsReadyThenStops) {
  AdsButtonScene s;
  s.button->Init(s.reward);
  EXPECT_EQ(s.button->CurrentState(), AdsState::Loading);
  EXPECT_EQ(s.QuestionsOver(2.0f), 4);
  EXPECT_TRUE(s.LoadingShown());
  // The ad turns up between two polls, so the button learns of it at the next one, at most half a
  // second later.
  s.reward->available = true;
  s.Seconds(0.5f);
  EXPECT_EQ(s.button->CurrentState(), AdsState::Ready);
  EXPECT_TRUE(s.ReadyShown());
  EXPECT_FALSE(s.LoadingShown());
  EXPECT_EQ(s.loaded, 1);
  // Finding the ad must end the poll: two further seconds bring no question at all.
  EXPECT_EQ(s.QuestionsOver(2.0f), 0);
}

TEST(RewardedButton, WithTheSwitchKeepsPollingAfterAnAdWasFound) {
  AdsButtonScene s;
  s.button->m_checkNetworkAfterAdLoaded = true;
  s.reward->available = true;
  s.button->Init(s.reward);
  EXPECT_EQ(s.QuestionsOver(2.0f), 4);
  // With the switch on, each poll that finds the ad raises OnAdLoaded again, so listeners are
  // called repeatedly and not just on the first find.
  EXPECT_EQ(s.loaded, 4);
}

// Describes one tap: what is available at that moment, how the button is set to react without an
// ad, and the look and error counts expected afterwards.
struct ClickCase {
  const char* name;
  bool adReady;
  bool network;
  AfterClickNoAdsLogic logic;
  AdsState look;
  int loadingErrors, internetErrors;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class RewardedButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(RewardedButtonClick, ShowsTheAdOrReportsWhyNot) {
  const ClickCase& c = GetParam();
  AdsButtonScene s;
  s.button->m_afterClickNoAdsLogic = c.logic;
  s.button->m_baseAdsState = AdsState::Clear;
  s.button->Init(s.reward);
  // Availability and network are set after Init and just before the tap, so the click has to ask
  // for itself and cannot rely on what Init saw.
  s.reward->available = c.adReady;
  Network::IsNetworkAvailable = c.network;
  s.TapButton();
  // A stored handler means the view was really requested, so this must match availability exactly.
  EXPECT_EQ(static_cast<bool>(s.reward->open), c.adReady);
  EXPECT_EQ(s.button->CurrentState(), c.look);
  EXPECT_EQ(s.loadingErrors, c.loadingErrors);
  EXPECT_EQ(s.internetErrors, c.internetErrors);
}

// Without an ad, exactly one of the two error events is raised: the loading error when online, the
// internet error when offline. The last case shows that LoadingState changes the look in addition
// to reporting the loading error, not instead of it.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardedButtonClick,
    ::testing::Values(ClickCase{"AdShown", true, true, AfterClickNoAdsLogic::PopUp, AdsState::Clear, 0, 0},
                      ClickCase{"NoAdOnline", false, true, AfterClickNoAdsLogic::PopUp, AdsState::Clear, 1, 0},
                      ClickCase{"NoAdOffline", false, false, AfterClickNoAdsLogic::PopUp, AdsState::Clear, 0, 1},
                      ClickCase{"NoAdShowsLoading", false, true, AfterClickNoAdsLogic::LoadingState, AdsState::Loading, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// pollsAgain follows from the look: a button that ends in Loading searches for the next ad, one
// that ends in Clear does not.
struct ViewCase {
  const char* name;
  bool watched;
  AdsState look;
  bool pollsAgain;
  int rewards;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class RewardedButtonView : public ::testing::TestWithParam<ViewCase> {};

// Ten Inits (one per hint) before the view: the view is handled once and one poll runs.
TEST_P(RewardedButtonView, EndsInItsLookOnceAfterAnyNumberOfInits) {
  const ViewCase& c = GetParam();
  AdsButtonScene s;
  // The two end states differ, so the final look shows which branch was taken.
  s.button->m_completeWatchState = AdsState::Clear;
  s.button->m_stopWatchState = AdsState::Loading;
  std::vector<AdsState> looks;
  for (int i = 0; i < 10; ++i) {
    s.button->Init(s.reward);
    // Ten frames are about 0.17 seconds, so no half-second poll comes due during the Inits.
    s.Frame();
  }
  s.reward->available = true;
  s.Seconds(0.6f);
  // If each Init had left its own poll running, the event would have been raised up to ten times
  // by now.
  ASSERT_EQ(s.loaded, 1) << "one poll found the ad";
  s.TapButton();
  ASSERT_TRUE(s.reward->open);
  // Switched off before the view ends; otherwise a restarted poll would find an ad at once, go to
  // Ready and stop, and the question count below would be wrong.
  s.reward->available = false;
  int handled = 0;
  s.reward->OnRewardedVideoCompleted.Add([&](bool) { ++handled; });
  s.reward->Close(c.watched);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(s.button->CurrentState(), c.look);
  EXPECT_EQ(s.reward->rewards, c.rewards);
  // One second of a single half-second poll is two questions. Four or more would mean that a
  // second poll runs alongside.
  EXPECT_EQ(s.QuestionsOver(1.0f), c.pollsAgain ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardedButtonView,
                         ::testing::Values(ViewCase{"Watched", true, AdsState::Clear, false, 1},
                                           ViewCase{"ClosedEarly", false, AdsState::Loading, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RewardedButton, StaysClearOnceItsGraphicIsDisabledAndForgetsTheRewardWhenGone) {
  AdsButtonScene s;
  s.button->Init(s.reward);
  s.button->DisableAdsGraphic();
  // Asking for Ready after the graphic was disabled must have no effect, even though an ad becomes
  // available right after.
  s.button->SetAdsState(AdsState::Ready);
  s.reward->available = true;
  EXPECT_EQ(s.QuestionsOver(1.0f), 0) << "the poll stopped";
  EXPECT_EQ(s.button->CurrentState(), AdsState::Clear);
  EXPECT_FALSE(s.ReadyShown());
  // Init is called again so that there is something to clean up when the button is destroyed.
  s.button->Init(s.reward);
  s.world.Destroy(&s.button->GetGameObject());
  s.Seconds(1.0f);
  // The scene still owns the reward, so it outlives the button. A handler left on it would later
  // call into a destroyed object.
  EXPECT_EQ(s.reward->OnRewardedVideoCompleted.Count(), 0) << "a destroyed button leaves no handler behind";
}

}  // namespace
