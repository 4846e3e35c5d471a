#pragma once
// The fixture of the in-level screen's tests: the game-mode fixture (a fixture level played through the
// mode scene with the simulated publisher library) with the real panel manager, so the level shows
// "MenuSliced" over it as the game does. Taps go through the UI's event system as a finger's would
// (devtools::DragDriver); a stand-in records what the screen asks of the promotion slot, unless a test
// keeps the screen's own wrapper.

#include <string>
#include <vector>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/framebuffer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text/text_label.hpp"
#include "framework/ui/buttons/ads_button.hpp"
#include "shell/screen/game_ui_manager.hpp"
#include "shell/screen/menu_sliced_panel.hpp"
#include "shell/screen/promo_seam.hpp"
#include "shell/screen/skip_button.hpp"
#include "puzzle/tutorial/tutorial_stage.hpp"
#include "shell/shell_types.hpp"
#include "tests/puzzle/support/mode_test.hpp"

namespace screentest {

struct Calls {
  std::vector<std::string> seen;
  int Count(const std::string& what) const { return static_cast<int>(std::count(seen.begin(), seen.end(), what)); }
};

class RecordingPromo : public Game::Ui::PromoSeam {
 public:
  void ShowYorvoPromo() override { calls->seen.push_back("promo shown"); }
  void HideYorvoPromo() override { calls->seen.push_back("promo hidden"); }
  Calls* calls = nullptr;
};

class ScreenTest : public gametest::ModeTest {
 public:
  ScreenTest() {
    RegisterShellTypes();
    manager = std::make_shared<::GameUIManager>(world);
    Preloader::GameUIManager = manager;
    // The stand-in joins the screen as soon as its scene is built, before the panel initialises.
    world.Scenes().SceneLoaded.Add([this](engine::Scene* scene, engine::LoadSceneMode) {
      if (scene && scene->Name() == "MenuSliced") Attach();
    });
    SetPlayer(0, true);
    hintTracer = std::make_shared<Quelvar::Core::CallEvent::CallEvent>();
    hintTracer->Init("Hint", Quelvar::Core::CallEvent::CallEvent::PlainAction([this] { OnCode("Hint"); }));
  }

  // Plays the fixture level under the screen and lets the screen's show end.
  void PlayLevel(const std::string& scene = "FixtureThreeParts") {
    Played("click");  // the sound player with its recorded clips, before anything plays
    Play(scene, 0);
    driver = std::make_unique<devtools::DragDriver>(world);
    Step(50);
  }
  // Puts every part of the three-part fixture on its place and lets the victory road end.
  void CompleteLevel() {
    for (const char* part : {"wall", "plankA", "plankB"}) Place(part);
    Step(60);
  }
  static constexpr const char* kNext = "Root/Next";
  static constexpr const char* kReset = "Root/SafeArea/TopBar/Reset";
  static constexpr const char* kSkip = "Root/SafeArea/TopBar/Skip";

  void Attach() {
    panel = world.FindObjectOfType<Game::Ui::MenuSlicedPanel>();
    if (!panel || keepPromoWrapper) return;
    promo = panel->GetGameObject().AddComponent<RecordingPromo>();
    promo->calls = &calls;
    panel->_yorvoPromoWrapper = engine::Handle<Game::Ui::PromoSeam>(promo);
  }

  // The object at this path under the screen's root object.
  engine::GameObject* Find(const std::string& path) {
    if (!panel) return nullptr;
    engine::Transform* t = panel->GetGameObject().GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
  engine::Vector2 Centre(engine::GameObject* o) {
    const engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // A finger's tap on the middle of a UI object, through the input phase and the UI's event system.
  void Tap(const std::string& path) {
    engine::GameObject* o = Find(path);
    ASSERT_TRUE(o) << path;
    devtools::DragResult r = driver->Tap(Centre(o));
    ASSERT_TRUE(r.Ok()) << r.failure;
  }
  std::string LevelLabel() {
    auto* o = Find("Root/SafeArea/TopBar/LevelText");
    auto* label = o ? o->GetComponent<engine::TextLabel>() : nullptr;
    return label ? label->GetText() : "<none>";
  }
  // The hands of the tutorial and of the hints (their rigs "TutorialRig", "HintRig"), and the part each
  // presses on (none: it shows nothing).
  GameModes::Sliced::Tutorial::TutorialStage* Hand(const char* name) {
    auto* o = Find(std::string("Root/Hands/") + name);
    return o ? o->GetComponent<GameModes::Sliced::Tutorial::TutorialStage>() : nullptr;
  }
  std::string PressedPart(const char* hand) {
    auto* stage = Hand(hand);
    engine::Transform* t = stage && !stage->IsCompleted() ? stage->StartTransform() : nullptr;
    return t ? t->GetGameObject().Name() : "";
  }
  engine::CanvasGroup* Group(const std::string& path) {
    auto* o = Find(path);
    return o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
  }
  // The whole screen as the player sees it: the level, the canvases, the overlays.
  engine::RgbaImage Screenshot() { return engine::RenderSystem::Of(world).RenderScreen().ToImage(); }
  // The simulated library's ad card covers the screen: its paper colour at the corners.
  bool AdCardShown() {
    engine::RgbaImage shot = Screenshot();
    auto paper = [&](int x, int y) {
      const std::uint8_t* p = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4];
      return p[0] == 245 && p[1] == 245 && p[2] == 240;
    };
    return paper(2, 2) && paper(shot.width - 3, shot.height - 3);
  }
  // Every error and warning line of the log, for failure messages.
  std::string Problems() {
    std::string text;
    for (const auto& e : log.Entries()) {
      if (e.level == engine::LogLevel::Error || e.level == engine::LogLevel::Warning) text += e.message + "\n";
    }
    return text;
  }
  void OnCode(const std::string& code) override {
    ModeTest::OnCode(code);
    calls.seen.push_back(code);
  }

  std::shared_ptr<::GameUIManager> manager;
  std::unique_ptr<devtools::DragDriver> driver;
  Game::Ui::MenuSlicedPanel* panel = nullptr;
  RecordingPromo* promo = nullptr;
  // Set before the level plays: the screen keeps its own promotion wrapper and slot.
  bool keepPromoWrapper = false;
  Calls calls;
  std::shared_ptr<Quelvar::Core::CallEvent::CallEvent> hintTracer;
};

}  // namespace screentest
