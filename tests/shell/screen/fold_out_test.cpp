// The screen's parts from their shipped template, driven by taps through the UI event system: the
// settings fold-out (open, close, each toggle, a tap outside), the confetti on "PreCompleteLevel",
// the camera hook-up and the spinner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/particle_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/ui/buttons/settings_button.hpp"
#include "shell/fold_out/settings_button.hpp"
#include "shell/fold_out/settings_button_closer.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "framework/ui/debug_tools_holder.hpp"
#include "framework/ui/ui_panel_base.hpp"
#include "shell/records/settings.hpp"
#include "shell/screen_parts/rotation.hpp"
#include "shell/screen_parts/ui_particle_manager.hpp"
#include "shell/type_call_event_commands.hpp"
#include "tests/shell/support/screen_fixture.hpp"

namespace {

using FoldOut = GameModes::Sliced::Core::UI::SettingsButton;
using Game::Data::Settings;

// The kit, sound and haptics start before a test loads the template. Part, Position and Fold work
// on the copy in parts, so Load() has to succeed first.
class ScreenParts : public shelltest::ScreenFixture {
 protected:
  void SetUp() override {
    StartKit();
    StartSoundAndHaptics();
  }
  // The template put on the screen; its toggles are initialised one per frame.
  engine::GameObject* Load() {
    // A failure here is only an EXPECT because ASSERT cannot be used in a function that returns a
    // value. Callers wrap Load() in ASSERT_NE, which stops the test on null.
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/ScreenParts");
    EXPECT_NE(prefab, nullptr);
    if (!prefab) return nullptr;
    parts = engine::Instantiate(prefab);
    // Four frames let that staggered start finish before a test reads a position or taps.
    Step(4);
    return parts;
  }
  // Paths are relative to the template's root. The search runs on the current parts, so a pointer
  // obtained before a reload has to be fetched again afterwards.
  engine::GameObject* Part(const std::string& path) {
    engine::Transform* t = parts->GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
  engine::Vector2 Position(const std::string& name) {
    return Part("SettingsFoldOut/" + name)->GetComponent<engine::RectTransform>()->AnchoredPosition();
  }
  FoldOut* Fold() { return Part("SettingsFoldOut")->GetComponent<FoldOut>(); }
  // Raises the event directly, so the confetti can be tested without a level being played to its
  // end.
  void PreComplete() { Quelvar::Core::CallEvent::CallEvent::Execute(TypeCallEventCommands::PreCompleteLevel, ""); }

  // Not owning: after World().Destroy(parts) it must not be used until the next Load() replaces
  // it.
  engine::GameObject* parts = nullptr;
};

// The order matters: the slide test pairs entry i with entry i of its open heights.
const std::vector<std::string> kSlides = {"Sound", "Music", "Vibration", "Support"};

TEST_F(ScreenParts, TheMainButtonSlidesTheTogglesOutAndBackAlongYWithOneHapticAndTwoClicksEachWay) {
  ASSERT_NE(Load(), nullptr);
  for (const std::string& name : kSlides) EXPECT_EQ(Position(name), (engine::Vector2{0, 0})) << name << " starts folded";
  // The trailing underscore keeps the local type from hiding the fixture's Step().
  struct Step_ {
    const char* what;
    float seconds;
    bool open;
  };
  // The rows depend on their order: the second tap closes what the first one opened, and both run
  // on the same loaded template.
  for (const Step_& s : std::vector<Step_>{{"open", 0.5f, true}, {"close", 0.4f, false}}) {
    SCOPED_TRACE(s.what);
    const int clicks = Clicks();
    device->ClearRecords();
    ASSERT_TRUE(Tap(Part("SettingsFoldOut/Main")));
    EXPECT_EQ(FoldOut::IsOpened(), s.open);
    EXPECT_EQ(Clicks() - clicks, 2);
    EXPECT_EQ(LightImpacts(), 1);
    // One light impact and one vibration in total: together they rule out an extra vibration of
    // another kind.
    EXPECT_EQ(device->Vibrations().size(), 1u);
    // Checked at half time, 0.25 s when opening and 0.2 s when closing. Vibration travels between
    // 0 and -430, so being strictly between them excludes a jump in either direction.
    Seconds(s.seconds * 0.5f);
    const float midway = Position("Vibration").y;
    EXPECT_GT(midway, -430.0f);
    EXPECT_LT(midway, 0.0f) << "the slide takes its time";
    // The other half plus 0.02 s, so the reading comes just after the end: 0.52 s for opening,
    // 0.42 s for closing.
    Seconds(s.seconds * 0.5f + 0.02f);
    // The first toggle stops at -150 and each later one 140 lower, in the order of kSlides.
    const std::vector<float> openY = {-150, -290, -430, -570};
    for (std::size_t i = 0; i < kSlides.size(); ++i) {
      EXPECT_FLOAT_EQ(Position(kSlides[i]).y, s.open ? openY[i] : 0.0f) << kSlides[i];
      EXPECT_FLOAT_EQ(Position(kSlides[i]).x, 0.0f) << kSlides[i] << ": x does not move";
    }
  }
}

TEST_F(ScreenParts, ATapOutsideTheInterfaceClosesSilentlyAndATapOnAToggleDoesNot) {
  ASSERT_NE(Load(), nullptr);
  ASSERT_TRUE(Tap(Part("SettingsFoldOut/Main")));
  // Longer than the 0.5 s opening slide, so the toggle tapped next is at rest.
  Seconds(0.6f);
  ASSERT_TRUE(FoldOut::IsOpened());
  ASSERT_TRUE(Tap(Part("SettingsFoldOut/Music")));
  EXPECT_TRUE(FoldOut::IsOpened()) << "a toggle is part of the interface";

  // Counted from here because the tap on Music gives a click and an impact of its own, which would
  // hide whether the close is silent.
  const int clicks = Clicks();
  device->ClearRecords();
  ASSERT_TRUE(driver->Tap({100, 300}));  // the game area
  EXPECT_FALSE(FoldOut::IsOpened());
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_TRUE(device->Vibrations().empty());
  Seconds(0.45f);
  for (const std::string& name : kSlides) EXPECT_FLOAT_EQ(Position(name).y, 0.0f) << name;

  // Closed, a tap outside does nothing at all; a debug ray caster that is absent is no hit.
  ASSERT_TRUE(driver->Tap({100, 300}));
  EXPECT_FALSE(FoldOut::IsOpened());
}

TEST_F(ScreenParts, ATapOnTheDebugInterfaceKeepsTheFoldOutOpenOnceTheDevelopmentToolsHandItOver) {
  for (bool handed : {false, true}) {
    SCOPED_TRACE(handed ? "handed over" : "no development tools");
    // Each round repeats the start made in SetUp, so the two rounds differ only in whether the
    // installer is set.
    Restart();
    StartKit();
    StartSoundAndHaptics();
    Quelvar::Core::Ui::DebugToolsHolder::ResetInstaller();
    // The debug interface: its own canvas and ray caster, a panel over the game area's lower left.
    auto* debug = World().CreateGameObject("DebugCanvas");
    auto* rect = debug->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    debug->AddComponent<engine::Canvas>()->SetSortingOrder(90);
    auto* raycaster = debug->AddComponent<engine::GraphicRaycaster>();
    auto* panel = debug->AddComponent<Quelvar::Core::Ui::UiPanelBase>();
    auto* box = engine::GameObject::Create("Box", debug->GetTransform());
    auto* boxRect = box->AddComponent<engine::RectTransform>();
    // Anchored to the lower left corner, so the anchored position {100, 300} is the very point
    // tapped below.
    boxRect->SetAnchorMin({0, 0});
    boxRect->SetAnchorMax({0, 0});
    boxRect->SetAnchoredPosition({100, 300});
    boxRect->SetSizeDelta({120, 120});
    // The ray caster hits graphics, so the box needs an image to be touchable.
    box->AddComponent<engine::Image>();
    if (handed) {
      // Set before Load(), since the fold-out and its closer are expected to hold the handed
      // objects as soon as the template has started.
      Quelvar::Core::Ui::DebugToolsHolder::SetInstaller([&](Quelvar::Core::Ui::DebugToolsHolder& holder) {
        holder.SetDebugTools(engine::Handle<Quelvar::Core::Ui::UiPanelBase>(panel), engine::Handle<engine::GraphicRaycaster>(raycaster));
      });
    }
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Fold()->_debugPanel.Get(), handed ? panel : nullptr);
    EXPECT_EQ(parts->GetComponent<SettingsButtonCloser>()->_debugRaycaster.Get(), handed ? raycaster : nullptr);
    ASSERT_TRUE(Tap(Part("SettingsFoldOut/Main")));
    Seconds(0.6f);
    ASSERT_TRUE(FoldOut::IsOpened());
    ASSERT_TRUE(driver->Tap({100, 300}));
    EXPECT_EQ(FoldOut::IsOpened(), handed) << "the debug interface counts as interface only when handed over";
    // The installer captures this round's local pointers by reference, so it must not outlive the
    // round.
    Quelvar::Core::Ui::DebugToolsHolder::ResetInstaller();
  }
}

// The open state is static and outlives the destroyed object. Load() steps only four frames, far
// fewer than the slide needs, so Support at -570 shows that the new copy is placed open without
// sliding.
TEST_F(ScreenParts, AFoldOutMadeWhileOpenStartsOpen) {
  ASSERT_NE(Load(), nullptr);
  ASSERT_TRUE(Tap(Part("SettingsFoldOut/Main")));
  Seconds(0.6f);
  World().Destroy(parts);
  Step();
  ASSERT_NE(Load(), nullptr);
  EXPECT_TRUE(FoldOut::IsOpened());
  EXPECT_FLOAT_EQ(Position("Support").y, -570.0f);
}

TEST_F(ScreenParts, EachToggleSavesBroadcastsAndThenClicksWithALightImpact) {
  struct Case {
    const char* toggle;
    int code;
    bool before;
  };
  // The code selects the setting and also ends its preference key: Music is code 1, saved under
  // "Setting_1". Each setting is tapped from both values, as a tap flips it.
  const std::vector<Case> cases = {{"Sound", 0, true}, {"Sound", 0, false}, {"Music", 1, true},
                                   {"Music", 1, false}, {"Vibration", 2, true}, {"Vibration", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.toggle) + (c.before ? " on" : " off"));
    Restart();
    StartKit();
    StartSoundAndHaptics();
    // The starting value is set before Load(), so the toggle starts from it.
    switch (c.code) {
      case 0: Settings::SetSound(c.before); break;
      case 1: Settings::SetMusic(c.before); break;
      default: Settings::OnSettingsChanged(2, c.before); break;
    }
    ASSERT_NE(Load(), nullptr);
    ASSERT_TRUE(Tap(Part("SettingsFoldOut/Main")));
    Seconds(0.6f);
    const bool after = !c.before;
    // Counted after the fold-out is open, because the main button's own two clicks would otherwise
    // be included.
    const int clicks = Clicks();
    device->ClearRecords();
    ASSERT_TRUE(Tap(Part(std::string("SettingsFoldOut/") + c.toggle)));

    auto* toggle = Part(std::string("SettingsFoldOut/") + c.toggle)->GetComponent<Quelvar::Core::Ui::SettingsButton>();
    EXPECT_EQ(toggle->SettingState(), after);
    EXPECT_EQ(SavedPreferences()["Setting_" + std::to_string(c.code)], after ? "true" : "false") << "a JSON boolean's text";
    // Dropping the record in memory and initialising again makes the next read come from what was
    // saved, not from the value the tap left behind.
    Settings::settingInfo.reset();
    Settings::Init();
    const bool saved = c.code == 0 ? Settings::Sound() : c.code == 1 ? Settings::Music() : Settings::Vibration();
    EXPECT_EQ(saved, after) << "the settings record was saved";
    EXPECT_EQ(Clicks() - clicks, 1) << "the click plays (on the one-shot sources)";
    auto* sound = Game::Sound::SoundManager::Instance();
    switch (c.code) {
      case 0:
        // Mute is the inverse of the setting: sound switched off means a muted source.
        EXPECT_EQ(sound->_audioSourceLevelSound->Mute(), !after);
        EXPECT_EQ(LightImpacts(), 1);
        break;
      case 1:
        EXPECT_EQ(sound->_audioSourceBackground->Mute(), !after);
        EXPECT_EQ(LightImpacts(), 1);
        break;
      default:
        EXPECT_EQ(Quivra::VibroManager::IsActive(), after);
        // Switching vibration on is felt at once and switching it off is not, which holds only if
        // the new setting is applied before the impact is asked for.
        EXPECT_EQ(LightImpacts(), after ? 1 : 0) << "the impact follows the new setting";
        break;
    }
  }
}

TEST_F(ScreenParts, TheConfettiPlaysOnEveryPreCompleteLevelOnlyAfterAMainCameraExists) {
  // The fixture's camera goes before the template loads, so the screen starts without one.
  World().Destroy(World().Find("Main Camera"));
  Step();
  ASSERT_NE(Load(), nullptr);
  auto* left = Part("ConfettiLeft")->GetComponent<engine::ParticleSystem>();
  auto* right = Part("ConfettiRight")->GetComponent<engine::ParticleSystem>();
  Seconds(1.0f);
  PreComplete();
  EXPECT_FALSE(left->IsPlaying()) << "no registration without a main camera";

  auto* camera = World().CreateGameObject("Main Camera");
  camera->AddComponent<engine::Camera>();
  // The camera appears after the screen has started, so the screen has to look for it again; this
  // wait leaves it time to do so.
  Seconds(0.55f);
  PreComplete();
  EXPECT_TRUE(left->IsPlaying());
  EXPECT_TRUE(right->IsPlaying());
  EXPECT_EQ(parts->GetComponent<engine::Canvas>()->WorldCamera(), engine::Camera::Main());

  // A screen loaded again: the first one's registration went with it.
  World().Destroy(parts);
  Step();
  ASSERT_NE(Load(), nullptr);
  // A camera already exists this time, so a short wait is enough for the registration.
  Seconds(0.1f);
  left = Part("ConfettiLeft")->GetComponent<engine::ParticleSystem>();
  EXPECT_FALSE(left->IsPlaying());
  // Taken just before the event, so the comparison catches an error from a handler left by the
  // destroyed screen.
  const int errors = log.Errors();
  PreComplete();
  EXPECT_TRUE(left->IsPlaying());
  EXPECT_EQ(log.Errors(), errors);
  // Long enough for the burst to end; otherwise IsPlaying() after the next event could still be
  // the first burst.
  Seconds(3.0f);
  EXPECT_FALSE(left->IsPlaying());
  PreComplete();
  EXPECT_TRUE(left->IsPlaying()) << "every completion plays it";
}

TEST_F(ScreenParts, TheSpinnerTurnsAboutZAtItsSpeed) {
  auto* spinner = World().CreateGameObject("Spinner");
  spinner->GetTransform().SetLocalEulerAngles({10, 20, 0});
  auto* rotation = spinner->AddComponent<Utilites::Rotation>();
  EXPECT_EQ(rotation->_speed, 45.0f);
  // Sixty frames make one second, so a speed of 45 degrees a second gives z = 45, while the
  // starting tilt of 10 and 20 must stay as it was.
  Step(60);
  const engine::Vector3 angles = spinner->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(angles.z, 45.0f, 0.01f);
  EXPECT_NEAR(angles.x, 10.0f, 0.01f);
  EXPECT_NEAR(angles.y, 20.0f, 0.01f);
}

TEST_F(ScreenParts, TheOpenFoldOutMatchesItsReferencePicture) {
  ASSERT_NE(Load(), nullptr);
  ASSERT_TRUE(Tap(Part("SettingsFoldOut/Main")));
  // The slide is over by then, so the picture does not depend on the moment it is taken.
  Seconds(0.6f);
  testsupport::ExpectMatchesReference(Screenshot(), std::string(PUZZLE_SOURCE_DIR) + "/tests/shell/fixtures/fold_out_reference.png");
}

}  // namespace
