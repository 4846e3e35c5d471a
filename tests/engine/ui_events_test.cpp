// UI events: what the ray casters find under a point (canvas order, draw order, raycast targets,
// canvas groups, a world collider below), and the pointer sequences that scripted touches produce
// through the input phase (enter, down, up, click, exit, drags, cancels, selection, destruction).

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/input/collider_pointer_events.hpp"
#include "engine/input/pointer_receiver.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/events/drag_handler.hpp"
#include "engine/ui/events/event_system.hpp"
#include "engine/ui/events/pointer_click_handler.hpp"
#include "engine/ui/events/pointer_event_data.hpp"
#include "engine/ui/events/pointer_hover_handler.hpp"
#include "engine/ui/events/pointer_press_handler.hpp"
#include "engine/ui/events/select_handler.hpp"
#include "tests/engine/support/ui_touch_scene.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;
using Journal = std::vector<std::string>;

// ---- ray casts ----

// Two overlapping canvases: "back" (order 0) holds a full-screen panel with a button on it, and
// "front" (order 5, made first) holds a popup over the button's left half.
struct RaycastScene : enginetest::UiTouchScene {
  // Member initialisers run in the order of declaration, after the base scene is built, so a
  // parent must stand above its children here. The same order decides which sibling is drawn
  // later.
  GameObject* front = Canvas("front", 5);
  GameObject* popup = Element(front, "popup", 100, 400, 100, 200);
  GameObject* back = Canvas("back", 0);
  GameObject* panel = Element(back, "panel", 0, 0, 540, 960);
  // Positions are on the screen, not relative to the parent: the button covers x 150..350, and the
  // icon inside it is given as 300, not 150. The popup ends at x 200, so it hides only 150..200 of
  // the button.
  GameObject* button = Element(panel, "button", 150, 450, 200, 100);
  GameObject* icon = Element(button, "icon", 300, 450, 50, 50);  // the button's right end
};

// Names the first hit, which is the topmost one. No frame runs between a case's change and this
// query, so the ray casters must answer from the scene as it stands at that moment.
std::string Topmost(RaycastScene& s, Vector2 point) {
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::Of(s.world).RaycastAll(point, hits);
  return hits.empty() ? "nothing" : hits.front().gameObject->Name();
}

TEST(GraphicRaycast, TheTopmostGraphicByCanvasOrderDrawOrderTargetsAndGroups) {
  struct Case {
    const char* name;
    // May be null, for cases that test the scene as built; the loop below checks before calling
    // it.
    std::function<void(RaycastScene&)> change;
    Vector2 point;
    const char* topmost;
  };
  const Vector2 underPopup{160, 500};  // popup, button and panel overlap here
  const Vector2 onIcon{320, 470};      // icon, button and panel
  const std::vector<Case> cases = {
      {"the higher canvas wins though made first", nullptr, underPopup, "popup"},
      {"a child draws over its parent", nullptr, onIcon, "icon"},
      {"the parent where the child is not", nullptr, {250, 470}, "button"},
      {"outside every element but the panel", nullptr, {500, 50}, "panel"},
      {"off the screen", nullptr, {600, 50}, "nothing"},
      {"the lower canvas raised above", [](RaycastScene& s) { s.back->GetComponent<engine::Canvas>()->SetSortingOrder(9); },
       underPopup, "button"},
      {"a graphic that is no raycast target lets the point through",
       [](RaycastScene& s) { s.popup->GetComponent<engine::Graphic>()->SetRaycastTarget(false); }, underPopup, "button"},
      {"a group that does not block lets its whole subtree through",
       [](RaycastScene& s) { s.button->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false); }, onIcon,
       "panel"},
      {"a non-interactable group still blocks",
       [](RaycastScene& s) { s.button->AddComponent<engine::CanvasGroup>()->SetInteractable(false); }, onIcon, "icon"},
      {"a disabled group blocks nothing away",
       [](RaycastScene& s) {
         // Blocking is switched off first and then the group itself, so the icon is hit only if a
         // disabled group's settings are ignored.
         auto* g = s.button->AddComponent<engine::CanvasGroup>();
         g->SetBlocksRaycasts(false);
         g->SetEnabled(false);
       },
       onIcon, "icon"},
      {"a disabled ray caster takes its canvas out",
       [](RaycastScene& s) { s.front->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false); }, underPopup,
       "button"},
      {"an inactive element is not hit", [](RaycastScene& s) { s.icon->SetActive(false); }, onIcon, "button"},
      {"a disabled graphic is not hit",
       [](RaycastScene& s) { s.icon->GetComponent<engine::Graphic>()->SetEnabled(false); }, onIcon, "button"},
      {"a later sibling draws over an earlier one and its children",
       [](RaycastScene& s) { s.Element(s.panel, "later", 300, 450, 50, 50); }, onIcon, "later"},
      {"a sibling added later covers the button",
       [](RaycastScene& s) { s.Element(s.panel, "sheet", 0, 0, 540, 960); }, onIcon, "sheet"},
      {"a nested canvas that sorts on its own answers by its own order",
       [](RaycastScene& s) {
         // Order 7 counts because sorting is overridden, and it beats the popup's canvas at 5. The
         // nested canvas gets a ray caster of its own because a ray caster answers for its own
         // canvas only.
         auto* nested = s.button->AddComponent<engine::Canvas>();
         nested->SetOverrideSorting(true);
         nested->SetSortingOrder(7);
         s.button->AddComponent<engine::GraphicRaycaster>();
       },
       underPopup, "button"},
      {"a nested canvas drawn inline is its parent's, whatever its order",
       [](RaycastScene& s) {
         // Without the override the 7 has no effect: the button is still drawn as part of "back"
         // at order 0, below the popup at 5, even though it has its own ray caster.
         s.button->AddComponent<engine::Canvas>()->SetSortingOrder(7);
         s.button->AddComponent<engine::GraphicRaycaster>();
       },
       underPopup, "popup"},
      {"a rect mask clips hits outside it",
       [](RaycastScene& s) {
         // The icon still spans 300..350, but the mask now cuts it at 310. The point at x 320 is
         // therefore outside both the visible icon and the shortened button, and falls to the
         // panel.
         s.button->AddComponent<engine::RectMask>();
         s.button->GetComponent<engine::RectTransform>()->SetSizeDelta({160, 100});  // ends at x 310
       },
       onIcon, "panel"},
      {"a turned element is hit where it is drawn",
       [](RaycastScene& s) {
         // Turned a quarter about its lower-left corner, the icon (300..350 across) now stands left
         // of that corner: 250..300 across, 450..500 up.
         s.icon->GetTransform().SetLocalEulerAngles({0, 0, 90});
       },
       {270, 470}, "icon"},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case, so that one case's change cannot leak into the next.
    RaycastScene s;
    if (c.change) c.change(s);
    EXPECT_EQ(Topmost(s, c.point), c.topmost) << c.name;
  }
}

// Checks the whole list rather than its first entry: canvases are ordered first (popup at 5 before
// the rest at 0), then the draw order within a canvas is reversed, so the button precedes the
// panel it lies on.
TEST(GraphicRaycast, AllHitsComeTopmostFirstAcrossCanvases) {
  RaycastScene s;
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::Of(s.world).RaycastAll({160, 500}, hits);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.gameObject->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"popup", "button", "panel"}));
  // A ray caster without a canvas says so and finds nothing.
  auto sink = std::make_shared<engine::MemoryLogSink>();
  // The sink listens only until the component has been added, so the message has to be logged by
  // then and not at the first ray cast.
  engine::Log::AddSink(sink);
  GameObject* stray = s.Element(s.panel, "stray", 0, 0, 540, 960);
  stray->AddComponent<engine::GraphicRaycaster>();
  engine::Log::RemoveSink(sink);
  EXPECT_TRUE(sink->Contains("GraphicRaycaster on stray: there is no Canvas on its object"));
  // Emptied by hand so that the check sees the hits of this one call, whether Raycast adds to the
  // list or replaces it.
  hits.clear();
  stray->GetComponent<engine::GraphicRaycaster>()->Raycast(Vector2{160, 500}, hits);
  EXPECT_TRUE(hits.empty());
  // One ray caster alone answers for its own canvas only.
  hits.clear();
  s.front->GetComponent<engine::GraphicRaycaster>()->Raycast(Vector2{160, 500}, hits);
  // ASSERT rather than EXPECT, because the next line indexes the first hit and must not run on an
  // empty list.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject->Name(), "popup");
}

// ---- a world collider under the UI ----

struct ColliderListener : engine::Component, engine::PointerReceiver {
  // Borrowed from the test, and used without a null check, so it must be set before the first
  // touch.
  Journal* journal = nullptr;
  void OnPointerDown() override { journal->push_back("collider down"); }
  void OnPointerUp() override { journal->push_back("collider up"); }
};

// The button covers only 250..290 x 460..500 of the larger box, so the same collider can be
// touched through the button or beside it. The third case keeps the button but stops it taking
// hits, and the touch must then reach the collider.
TEST(GraphicRaycast, ATouchThatBeginsOnTheUiPicksNoWorldColliderUnderIt) {
  struct Case {
    const char* name;
    Vector2 point;
    bool buttonIsTarget;
    bool expectCollider;
    bool expectOverUi;
  };
  const std::vector<Case> cases = {
      {"on the button", {270, 480}, true, false, true},
      {"on the collider beside the button", {300, 520}, true, true, false},
      {"on a button that is no raycast target", {270, 480}, false, true, false},
  };
  for (const Case& c : cases) {
    enginetest::UiTouchScene s;
    Journal journal;
    auto* cam = s.world.CreateGameObject("camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    // An orthographic size of 5 shows 10 units over the 960-pixel height, which gives the 96. The
    // unit box at the origin is thus centred at 270, 480 and reaches 48 pixels to each side.
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(5);  // 96 pixels a unit
    auto* box = s.world.CreateGameObject("box");
    box->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});  // 222..318 x 432..528 on the screen
    box->AddComponent<ColliderListener>()->journal = &journal;
    GameObject* canvas = s.Canvas("hud");
    s.Element(canvas, "button", 250, 460, 40, 40)->GetComponent<engine::Graphic>()->SetRaycastTarget(c.buttonIsTarget);

    s.Down(c.point);
    EXPECT_EQ(engine::EventSystem::Of(s.world).IsPointerOverUi(0), c.expectOverUi) << c.name;
    s.Up(c.point);
    // The answer must still hold in the frame of the lift, so that code reacting to the release
    // can ask; only the further frame below clears it.
    EXPECT_EQ(engine::EventSystem::Of(s.world).IsPointerOverUi(0), c.expectOverUi) << c.name << " (the frame it lifts)";
    s.Frame();
    EXPECT_FALSE(engine::EventSystem::Of(s.world).IsPointerOverUi(0)) << c.name << ": no finger, nothing over the UI";
    // Both events or neither: a touch that began on the UI must not deliver a lone "collider up"
    // when it lifts.
    const Journal expected = c.expectCollider ? Journal{"collider down", "collider up"} : Journal{};
    EXPECT_EQ(journal, expected) << c.name;
  }
}

// ---- pointer sequences ----

// Writes every UI event it hears as "<object> <event>".
struct Listener : engine::Component,
                  engine::PointerHoverHandler,
                  engine::PointerPressHandler,
                  engine::PointerClickHandler,
                  engine::SelectHandler {
  Journal* journal = nullptr;
  // Optional extra step for a test, run after "down" is noted, so the entry is in the journal even
  // when the step throws or destroys the object.
  std::function<void()> onDown;
  void Note(const char* what) { journal->push_back(Name() + " " + what); }
  void OnPointerEnter(const engine::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const engine::PointerEventData&) override { Note("exit"); }
  void OnPointerDown(const engine::PointerEventData&) override {
    // Selecting before noting is why "select" precedes "down" in the expected journals. With two
    // listeners on an object, the first one's call notifies both, and the second one's call finds
    // the object already selected and adds nothing.
    engine::EventSystem::Of(GetWorld()).SetSelectedObject(&GetGameObject());  // as selectables do
    Note("down");
    if (onDown) onDown();
  }
  void OnPointerUp(const engine::PointerEventData&) override { Note("up"); }
  void OnPointerClick(const engine::PointerEventData&) override { Note("click"); }
  void OnSelect() override { Note("select"); }
  void OnDeselect() override { Note("deselect"); }
};

// Kept apart from Listener so that a test chooses which object can be dragged: the list, the
// button or none.
struct Dragger : engine::Component, engine::DragHandler {
  Journal* journal = nullptr;
  std::vector<Vector2> deltas;
  void OnBeginDrag(const engine::PointerEventData&) override { journal->push_back(Name() + " begin drag"); }
  void OnDrag(const engine::PointerEventData& e) override {
    journal->push_back(Name() + " drag");
    deltas.push_back(e.delta);
  }
  void OnEndDrag(const engine::PointerEventData&) override { journal->push_back(Name() + " end drag"); }
};

// Deriving from the scene lets tests call Down, Move and Up directly. The journal is declared
// first because Listen hands out its address while the later members are being initialised.
struct PointerSequences : ::testing::Test, enginetest::UiTouchScene {
  Journal journal;
  GameObject* canvas = Canvas("hud");
  GameObject* list = Element(canvas, "list", 0, 200, 540, 600);
  GameObject* button = Element(list, "button", 100, 400, 200, 100);
  GameObject* label = Element(button, "label", 120, 420, 160, 60);  // a child graphic of the button
  Listener* buttonListener = Listen(button);
  Vector2 onLabel{200, 450};
  Vector2 onList{400, 300};
  // The list ends at y 800, so y 900 has no graphic under it.
  Vector2 offEverything{270, 900};

  Listener* Listen(GameObject* go) {
    auto* l = go->AddComponent<Listener>();
    l->journal = &journal;
    return l;
  }
  Dragger* Drags(GameObject* go) {
    auto* d = go->AddComponent<Dragger>();
    d->journal = &journal;
    return d;
  }
  // Hands over the journal and leaves it empty, so each expectation covers only what happened
  // since the previous Take.
  Journal Take() { return std::exchange(journal, {}); }
};

// The label has no handlers, so the events must climb to its parent. Lifting ends with an exit,
// since a lifted finger is over nothing, but the button stays selected.
TEST_F(PointerSequences, ATapOnAChildGraphicReachesTheButtonAbove) {
  Down(onLabel);
  EXPECT_EQ(Take(), (Journal{"button enter", "button select", "button down"}));
  Frame();  // held still: nothing new
  EXPECT_EQ(Take(), Journal{});
  Up(onLabel);
  EXPECT_EQ(Take(), (Journal{"button up", "button click", "button exit"}));
  EXPECT_EQ(engine::EventSystem::Of(world).SelectedObject(), button);

  Tap(offEverything);  // a press on no selectable clears the selection
  EXPECT_EQ(Take(), (Journal{"button deselect"}));
  EXPECT_EQ(engine::EventSystem::Of(world).SelectedObject(), nullptr);
}

TEST_F(PointerSequences, ClickOnlyWhenLiftedOverThePressedObject) {
  Down(onLabel);
  Move(onList);  // off the button, onto the list
  // The up goes to the object that was pressed, although the finger is over the list by now; only
  // the click is withheld.
  Up(onList);
  EXPECT_EQ(Take(), (Journal{"button enter", "button select", "button down", "button exit", "button up"}));

  // No "button select" is expected from here on, because the button is still selected from the
  // first press. Leaving and coming back does not spoil the click: only the place of the lift
  // counts.
  Down(onLabel);
  Move(onList);
  Move(onLabel);  // back over it
  Up(onLabel);
  EXPECT_EQ(Take(), (Journal{"button enter", "button down", "button exit", "button enter", "button up", "button click",
                             "button exit"}));

  Down(onLabel);
  Cancel();  // the system takes the finger away: an up, never a click
  EXPECT_EQ(Take(), (Journal{"button enter", "button down", "button up", "button exit"}));
}

// The list is an ancestor of the button, so a drag that starts on the button finds the list's
// handler. Since dragger and pressed object differ, the button gets its up when the drag begins,
// and no second one at the lift.
TEST_F(PointerSequences, ADragBeginsPastTheThresholdAndADragOnTheListTakesTheButtonsPress) {
  Dragger* dragger = Drags(list);
  Down(onLabel);
  Move({onLabel.x, onLabel.y + 6});  // under the 10-pixel threshold
  EXPECT_EQ(Take(), (Journal{"button enter", "button select", "button down"}));
  Move({onLabel.x, onLabel.y + 30});
  EXPECT_EQ(Take(), (Journal{"button up", "list begin drag", "list drag"}));
  Frame();  // not moving: no drag call
  Move({onLabel.x, onLabel.y + 40});
  Up({onLabel.x, onLabel.y + 40});  // still over the button, but the press was taken: no click
  EXPECT_EQ(Take(), (Journal{"list drag", "list end drag", "button exit"}));
  // Each delta runs from the pointer's previous position, not from the press: 30 - 6 = 24, then 40
  // - 30 = 10. The first 6 pixels, moved below the threshold, are in no delta.
  EXPECT_EQ(dragger->deltas, (std::vector<Vector2>{{0, 24}, {0, 10}}));
}

// Here dragger and pressed object are the same, so the press is not taken away. The up and the
// click come before the end of the drag.
TEST_F(PointerSequences, AnObjectThatDragsItselfStillClicksWhenLiftedOverIt) {
  Drags(button);
  Down(onLabel);
  Move({onLabel.x + 40, onLabel.y});
  Up({onLabel.x + 40, onLabel.y});
  EXPECT_EQ(Take(), (Journal{"button enter", "button select", "button down", "button begin drag", "button drag",
                             "button up", "button click", "button end drag", "button exit"}));
}

TEST_F(PointerSequences, AnObjectDestroyedDuringAPressHearsNothingMore) {
  Drags(button);
  Down(onLabel);
  // Destroyed while pressed and selected: neither an up, an exit nor a deselect may reach it, and
  // the selection must read as null instead of pointing to the dead object.
  world.Destroy(button);
  Move({onLabel.x + 40, onLabel.y});
  Up({onLabel.x + 40, onLabel.y});
  Frame();
  EXPECT_EQ(Take(), (Journal{"button enter", "button select", "button down"}));
  EXPECT_EQ(engine::EventSystem::Of(world).SelectedObject(), nullptr);

  // Destroyed from inside its own down handler: its other handlers and the up are skipped.
  GameObject* other = Element(canvas, "other", 400, 100, 100, 100);
  // Two listeners on one object double each entry, so the single "other down" below shows that the
  // second handler was skipped.
  Listener* first = Listen(other);
  Listen(other);
  first->onDown = [&] { world.Destroy(other); };
  Tap({450, 150});
  EXPECT_EQ(Take(), (Journal{"other enter", "other enter", "other select", "other select", "other down"}));
}

// The throwing listener notes "down" before it throws, so both downs are expected. The press must
// also carry on normally afterwards, with up, click and exit for both listeners.
TEST_F(PointerSequences, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  auto sink = std::make_shared<engine::MemoryLogSink>();
  engine::Log::AddSink(sink);
  buttonListener->onDown = [] { throw std::runtime_error("broken handler"); };
  Listen(button);
  Tap(onLabel);
  engine::Log::RemoveSink(sink);
  EXPECT_TRUE(sink->Contains("Exception in a UI event: broken handler"));
  EXPECT_EQ(Take(), (Journal{"button enter", "button enter", "button select", "button select", "button down",
                             "button down", "button up", "button up", "button click", "button click", "button exit",
                             "button exit"}));
}

// The fingers have separate presses but share one selection: the second finger's press deselects
// the button, and the first finger's lift still clicks it.
TEST_F(PointerSequences, TwoFingersAreTwoPointers) {
  GameObject* other = Element(canvas, "other", 400, 100, 100, 100);
  Listen(other);
  Down(onLabel, 0);
  Down({450, 150}, 1);
  Up({450, 150}, 1);
  Up(onLabel, 0);
  EXPECT_EQ(Take(), (Journal{"button enter", "button select", "button down", "other enter", "button deselect",
                             "other select", "other down", "other up", "other click", "other exit", "button up",
                             "button click", "button exit"}));
}

}  // namespace

namespace {

// The ray caster's own walk against the toolkit's geometry: over a grid of points, the topmost hit is
// the last graphic in the canvas's draw order (Canvas::ForEachGraphic) that takes hits there
// (RectTransform::ContainsScreenPoint), in a scene of turned, scaled and offset rectangles under a
// scaled canvas, a mask and a group.
TEST(GraphicRaycast, HitsAgreeWithTheToolkitsGeometryEverywhere) {
  enginetest::UiTouchScene s(200, 160);
  GameObject* canvas = s.Canvas("hud");
  canvas->GetComponent<engine::Canvas>()->SetScaleFactor(2);  // 100 x 80 canvas units
  // The panel lies partly under the non-blocking group below, so points there must fall through
  // the group to the panel.
  GameObject* panel = s.Element(canvas, "panel", 5, 5, 60, 50);
  panel->GetTransform().SetLocalEulerAngles({0, 0, 20});
  GameObject* inner = s.Element(panel, "inner", 10, 10, 30, 20);
  inner->GetTransform().SetLocalScale({1.5f, 0.5f, 1});
  inner->GetTransform().SetLocalPosition({4, -3, 0});
  GameObject* masked = s.Element(canvas, "masked", 50, 30, 30, 30);
  masked->AddComponent<engine::RectMask>();
  // Starts left of and below its mask (40, 20 against 50, 30) and is turned as well, so the clip
  // edges cut it at a slant.
  GameObject* spill = s.Element(masked, "spill", 40, 20, 50, 20);
  spill->GetTransform().SetLocalEulerAngles({0, 0, -35});
  GameObject* through = s.Element(canvas, "through", 20, 40, 40, 30);
  through->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
  s.Element(through, "under group", 25, 45, 10, 10);
  auto* stretched = s.Element(canvas, "stretched", 0, 0, 0, 0)->GetComponent<engine::RectTransform>();
  // Anchors set apart, at 0.7 and 0.95 of the width, make this the one rectangle tied to its
  // parent's size; the pivot is off its corners and centre too.
  stretched->SetAnchorMin({0.7f, 0.1f});
  stretched->SetAnchorMax({0.95f, 0.3f});
  stretched->SetSizeDelta({-4, 2});
  stretched->SetPivot({0.3f, 0.8f});
  s.Frame();

  int hits = 0;
  // Starting at half a pixel and stepping by 3 gives 67 x 54 = 3618 points.
  for (float y = 0.5f; y < 160; y += 3) {
    for (float x = 0.5f; x < 200; x += 3) {
      const Vector2 p{x, y};
      std::string expected = "nothing";
      // Graphics are visited in draw order and each match overwrites the name, so the one left at
      // the end is the topmost.
      canvas->GetComponent<engine::Canvas>()->ForEachGraphic(
          [&](engine::Graphic& g, const engine::UiElementState& state) {
            // The clip is consulted only when the element is clipped; it is tested with the same
            // screen point as the rectangle.
            if (!g.RaycastTarget() || !state.blocksRaycasts || (state.clipped && !state.clip.Contains(p))) return;
            if (g.GetComponent<engine::RectTransform>()->ContainsScreenPoint(p)) expected = g.Name();
          });
      std::vector<engine::RaycastResult> found;
      engine::EventSystem::Of(s.world).RaycastAll(p, found);
      const std::string got = found.empty() ? "nothing" : found.front().gameObject->Name();
      // ASSERT stops at the first point that disagrees, instead of reporting thousands.
      ASSERT_EQ(got, expected) << "at " << x << ", " << y;
      if (got != "nothing" && got != "hud") ++hits;
    }
  }
  // Without this the test would also pass if both sides found nothing at every point.
  EXPECT_GT(hits, 300) << "the grid should cross every element";
}

}  // namespace
