#pragma once
// The fixture of the in-level screen's tests: the game-mode fixture (a fixture level played through the
// mode scene with the simulated publisher library) with the real panel manager, so the level shows
// "MenuSliced" over it as the game does. Taps go through the UI's event system as a finger's would
// (devtools::DragDriver); stand-ins record what the screen asks of the tutorial, the hints, the stage
// widget and the promotion slot.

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
#include "shell/screen/hint_seam.hpp"
#include "shell/screen/menu_sliced_panel.hpp"
#include "shell/screen/progress_seam.hpp"
#include "shell/screen/promo_seam.hpp"
#include "shell/screen/skip_button.hpp"
#include "shell/screen/tutorial_seam.hpp"
#include "shell/shell_types.hpp"
#include "tests/puzzle/support/mode_test.hpp"

namespace screentest {

struct Calls {
  std::vector<std::string> seen;
  int Count(const std::string& what) const { return static_cast<int>(std::count(seen.begin(), seen.end(), what)); }
};

class RecordingTutorial : public Game::Ui::TutorialSeam {
 public:
  void InitTutorial(const GameModes::Sliced::Core::SharedItemControllers& parts) override {
    lastParts = parts;
    calls->seen.push_back("tutorial");
  }
  Calls* calls = nullptr;
  GameModes::Sliced::Core::SharedItemControllers lastParts;
};

class RecordingHints : public Game::Ui::HintSeam {
 public:
  void InitHints(const GameModes::Sliced::Core::SharedItemControllers& parts,
                 const std::shared_ptr<GameModes::Sliced::Core::AvailablePositionsSystem>& positions) override {
    lastParts = parts;
    lastPositions = positions;
    calls->seen.push_back("hints");
  }
  Calls* calls = nullptr;
  GameModes::Sliced::Core::SharedItemControllers lastParts;
  std::shared_ptr<GameModes::Sliced::Core::AvailablePositionsSystem> lastPositions;
};

class RecordingProgress : public Game::Ui::ProgressSeam {
 public:
  void Init(const std::shared_ptr<GameModes::Sliced::Core::SequenceSystem>& system) override {
    lastSystem = system;
    calls->seen.push_back("progress");
  }
  void Hide() override { calls->seen.push_back("progress hidden"); }
  Calls* calls = nullptr;
  std::shared_ptr<GameModes::Sliced::Core::SequenceSystem> lastSystem;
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
    // Stand-ins join the screen as soon as its scene is built, before the panel initialises.
    world.Scenes().SceneLoaded.Add([this](engine::Scene* scene, engine::LoadSceneMode) {
      if (scene && scene->Name() == "MenuSliced") Attach();
    });
    SetPlayer(0, true);
  }

  // Plays the fixture level under the screen and lets the screen's show end.
  void PlayLevel(const std::string& scene = "FixtureThreeParts") {
    Play(scene, 0);
    driver = std::make_unique<devtools::DragDriver>(world);
    Step(50);
  }

  void Attach() {
    panel = world.FindObjectOfType<Game::Ui::MenuSlicedPanel>();
    if (!panel) return;
    engine::GameObject& go = panel->GetGameObject();
    tutorial = go.AddComponent<RecordingTutorial>();
    hints = go.AddComponent<RecordingHints>();
    progress = go.AddComponent<RecordingProgress>();
    promo = go.AddComponent<RecordingPromo>();
    tutorial->calls = hints->calls = progress->calls = promo->calls = &calls;
    panel->_tutorialManager = engine::Handle<Game::Ui::TutorialSeam>(tutorial);
    panel->_hintManager = engine::Handle<Game::Ui::HintSeam>(hints);
    panel->_progressInitialize = engine::Handle<Game::Ui::ProgressSeam>(progress);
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
  engine::CanvasGroup* Group(const std::string& path) {
    auto* o = Find(path);
    return o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
  }
  // The whole screen as the player sees it: the level, the canvases, the overlays.
  engine::RgbaImage Screenshot() { return engine::RenderSystem::Of(world).RenderScreen().ToImage(); }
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
  RecordingTutorial* tutorial = nullptr;
  RecordingHints* hints = nullptr;
  RecordingProgress* progress = nullptr;
  RecordingPromo* promo = nullptr;
  Calls calls;
};

}  // namespace screentest
