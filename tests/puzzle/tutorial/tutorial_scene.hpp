#pragma once
// The fixture of the tutorial and hint tests: a puzzle picture (PictureTest), a screen-wide canvas
// over it with the shipped hand template twice (one for the tutorial, one for the hints), and the
// two managers with their stages wired as the in-level screen wires them. Parts are placed by drags
// through devtools::DragDriver, so every touch takes the real road (touch controller, magnet move).

#include <memory>
#include <string>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/ui/ui_tweener_component.hpp"
#include "puzzle/tutorial/hint_manager.hpp"
#include "puzzle/tutorial/hint_stage.hpp"
#include "puzzle/tutorial/tutorial_manager.hpp"
#include "puzzle/tutorial/tutorial_stage.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {

using GameModes::Sliced::Tutorial::HintManager;
using GameModes::Sliced::Tutorial::HintStage;
using GameModes::Sliced::Tutorial::TutorialManager;
using GameModes::Sliced::Tutorial::TutorialStage;

// One hand on the canvas with its stage and manager.
template <class Stage, class Manager>
struct HandRig {
  engine::RectTransform* hand = nullptr;
  Stage* stage = nullptr;
  Manager* manager = nullptr;

  bool Shown() const { return hand->GetGameObject().ActiveInHierarchy(); }
  float Alpha() const { return hand->GetComponent<engine::CanvasGroup>()->Alpha(); }
  engine::Vector2 At() const { return hand->AnchoredPosition(); }
};

class TutorialScene : public PictureTest {
 protected:
  TutorialScene() {
    canvas = world.CreateGameObject("Canvas");
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    canvas->AddComponent<engine::Canvas>();
    tutorial = MakeRig<TutorialStage, TutorialManager>("Tutorial");
    hints = MakeRig<HintStage, HintManager>("Hints");
  }

  template <class Stage, class Manager>
  HandRig<Stage, Manager> MakeRig(const std::string& name) {
    HandRig<Stage, Manager> rig;
    auto prefab = engine::Resources::Load<engine::Prefab>("UI/TutorialHand");
    EXPECT_TRUE(prefab) << "the hand template is missing";
    engine::GameObject* hand = prefab ? engine::Instantiate(*prefab, &canvas->GetTransform()) : engine::GameObject::Create(name + " hand");
    rig.hand = hand->GetComponent<engine::RectTransform>();
    // Built inactive, so the stage wakes with its references set, as a scene file loads it.
    engine::GameObject* holder = engine::GameObject::Create(name, canvas->GetTransform());
    holder->SetActive(false);
    rig.stage = holder->AddComponent<Stage>();
    rig.stage->_canvas = engine::Handle<engine::GameObject>(canvas);
    rig.stage->_animator = engine::Handle<Quelvar::Core::Ui::UiTweenerComponent>(hand->GetComponent<Quelvar::Core::Ui::UiTweenerComponent>());
    rig.stage->_objectToMove = engine::Handle<engine::RectTransform>(rig.hand);
    rig.manager = holder->AddComponent<Manager>();
    rig.manager->_tutorialStage = engine::Handle<TutorialStage>(rig.stage);
    holder->SetActive(true);
    return rig;
  }

  // The world point of the part's place.
  engine::Vector3 PlaceOf(const std::string& part) const {
    const engine::Transform* parent = PartTransform(part).Parent();
    return parent ? parent->TransformPoint(Model(part).EndPosition) : Model(part).EndPosition;
  }
  // Drags the part with a finger so that it comes to rest over a world point, lifts the finger and
  // lets the magnet move settle. A dragged part trails the finger and rides a little above it, and
  // catches up only while the finger moves: the finger goes where the part then rests on the point,
  // and wiggles by a pixel there until it has.
  void DragTo(const std::string& part, engine::Vector3 to) {
    engine::GameObject& object = View(part).GetGameObject();
    auto ok = [](const devtools::DragResult& r) {
      EXPECT_TRUE(r.Ok()) << r.failure;
      return r.Ok();
    };
    if (!ok(drag.PressObject(&object))) return;
    if (!ok(Wiggle(drag.FingerPosition(), 20))) return;
    const engine::Vector3 lift = object.GetTransform().Position() - FingerWorld();
    const engine::Vector3 finger = to - lift;
    if (!ok(drag.MoveToWorld({finger.x, finger.y, 0}))) return;
    if (!ok(Wiggle(drag.FingerPosition(), 30))) return;
    ok(drag.Release());
    Step(15);
  }
  devtools::DragResult Wiggle(engine::Vector2 at, int frames) {
    for (int i = 0; i < frames; ++i) {
      devtools::DragResult r = drag.MoveTo(at + engine::Vector2{i % 2 ? 1.0f : 0.0f, 0.0f});
      if (!r.Ok()) return r;
    }
    return {};
  }
  // Errors in the log but the kit's: these worlds run no native library, so a finished picture's
  // report to the kit fails there.
  int OwnErrors() const {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.level == engine::LogLevel::Error && e.message.rfind("[QV", 0) != 0;
    return n;
  }
  engine::Vector3 FingerWorld() const {
    engine::Vector3 w = camera->ScreenToWorldPoint({drag.FingerPosition().x, drag.FingerPosition().y, 0});
    return {w.x, w.y, 0};
  }
  void PlacePart(const std::string& part) {
    DragTo(part, PlaceOf(part));
    EXPECT_TRUE(Model(part).IsCompleted.Value()) << part << " was not placed";
  }
  // The name of the part (or marker) a stage presses on, "none" without one.
  static std::string Pressed(const TutorialStage& stage) {
    const engine::Transform* t = stage.StartTransform();
    return t ? t->GetGameObject().Name() : "none";
  }
  // The screen point of a transform on the canvas, as the hand is put there.
  engine::Vector2 OnCanvas(const engine::Transform& t) const {
    engine::Vector3 p = tutorial.stage->GetPositionOnScreen(t);
    return {p.x, p.y};
  }

  engine::GameObject* canvas = nullptr;
  HandRig<TutorialStage, TutorialManager> tutorial;
  HandRig<HintStage, HintManager> hints;
  devtools::DragDriver drag{world};
};

}  // namespace gametest
