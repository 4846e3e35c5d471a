// The drag helpers drive touches through the input phase and step frames themselves; each failure is
// a text naming the object, where it is and should be, and what gave up.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/default_text.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/pointer_receiver.hpp"
#include "tests/devtools/test_helpers/drag_scene.hpp"

namespace {

using devtools::DragResult;
using devtoolstest::DragScene;
using engine::Vector3;

// Moves along x by `speed` each frame, the speed shrinking by `factor` each frame.
struct Drifter : engine::Component {
  // The steps add up to speed / (1 - factor): 0.5 + 0.25 + 0.125 and so on approaches 1. With a
  // factor of 1 the object never slows down.
  float speed = 0.5f;
  float factor = 0.5f;
  void Update() override {
    GetTransform().SetPosition(GetTransform().Position() + Vector3(speed, 0, 0));
    speed *= factor;
  }
};

// Destroys its own object on the third drag frame.
struct SelfDestroyer : engine::Component, engine::PointerReceiver {
  int drags = 0;
  void OnPointerDrag() override {
    // The object disappears from within its own drag callback, while the driver is still in the
    // middle of the movement.
    if (++drags == 3) GetWorld().Destroy(&GetGameObject());
  }
};

// Follows the finger with lag, as the puzzle's parts do: each move of the finger closes a sixth of
// the way to the point under it (less the grab offset); a finger at rest moves nothing.
struct Laggard : engine::Component, engine::PointerReceiver {
  // The gap between finger and object at the moment of the press, kept so that the object does not
  // jump to the finger.
  Vector3 offset;
  Vector3 Finger() const {
    // front() needs a touch to exist, so this may be called only while the finger is down, as both
    // callbacks do.
    const engine::Vector2 p = engine::InputSystem::Of(GetWorld()).Touches().front().position;
    // The 10 is the depth in front of the camera at which the screen point is taken; the resulting
    // z is dropped for 0.
    Vector3 w = engine::Camera::Main()->ScreenToWorldPoint({p.x, p.y, 10});
    return {w.x, w.y, 0};
  }
  void OnPointerDown() override { offset = Finger() - GetTransform().Position(); }
  void OnPointerDrag() override {
    const Vector3 at = GetTransform().Position();
    // A gap of 0.6 shrinks by 0.1 to 0.5, the next move takes a sixth of that, and so on. The
    // object comes ever closer but does not arrive in one move, so the driver has to keep the
    // finger moving.
    GetTransform().SetPosition(at + (Finger() - offset - at) * (1.0f / 6.0f));
  }
};

// Steps to the left whenever the finger moves by a pixel or more: it moves, but never nearer to a
// target on its right.
struct Runaway : engine::Component, engine::PointerReceiver {
  engine::Vector2 last;
  engine::Vector2 Finger() const { return engine::InputSystem::Of(GetWorld()).Touches().front().position; }
  void OnPointerDown() override { last = Finger(); }
  void OnPointerDrag() override {
    // Since last changes only when a step is taken, moves of less than a pixel add up until they
    // are a full pixel away from it.
    if (engine::Vector2::Distance(Finger(), last) < 1.0f) return;
    last = Finger();
    GetTransform().SetPosition(GetTransform().Position() + Vector3(-0.05f, 0, 0));
  }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DragDriver, OutcomesTable) {
  struct Case {
    const char* name;
    // Each case receives a scene of its own and returns the driver's result. Where a case checks
    // something more, it writes its complaint into failure, so the loop below reports both in the
    // same way.
    std::function<DragResult(DragScene&)> run;
    std::vector<std::string> failureHas;  // empty: must succeed
  };
  const std::vector<Case> cases = {
      {"drag to a point rests there within the tolerance",
       [](DragScene& s) {
         auto* piece = s.Draggable("piece", {0, 0, 0});
         DragResult r = s.driver.DragTo(&piece->GetGameObject(), {1.3f, -2.1f, 0});
         const Vector3 at = piece->GetTransform().Position();
         // The position is judged only when the drag itself succeeded, so that the driver's own
         // message is not overwritten. The finger must also be up by now.
         if (r && (std::abs(at.x - 1.3f) > 0.01f || std::abs(at.y + 2.1f) > 0.01f || s.driver.IsPressed())) r.failure = "not there";
         return r;
       },
       {}},
      {"drag with an off-centre grab still ends at the target",
       [](DragScene& s) {
         auto* piece = s.Draggable("piece", {0, 0, 0});
         // Pressing first makes DragTo continue from a grab 0.4 off the centre. The target applies
         // to the object and not to the finger, so the piece itself has to end at (-1, 1).
         EXPECT_TRUE(s.driver.PressWorld({0.4f, 0.4f, 0}));
         DragResult r = s.driver.DragTo(&piece->GetGameObject(), {-1, 1, 0});
         const Vector3 at = piece->GetTransform().Position();
         if (r && (std::abs(at.x + 1) > 0.01f || std::abs(at.y - 1) > 0.01f)) r.failure = "not there";
         return r;
       },
       {}},
      {"a follower with lag is carried to the target, finger still down, then dropped",
       [](DragScene& s) {
         auto* go = s.Box("laggard", {0, 0, 0});
         go->AddComponent<Laggard>();
         // CarryTo leaves the finger down at the target, which lets the DragTo below go on from
         // the same press and lift it at the end.
         DragResult r = s.driver.CarryTo(go, {2.2f, 3.1f, 0});
         const Vector3 at = go->GetTransform().Position();
         if (r && (std::abs(at.x - 2.2f) > 0.01f || std::abs(at.y - 3.1f) > 0.01f)) r.failure = "carried to " + engine::DefaultText::Of(at);
         if (r && !s.driver.IsPressed()) r.failure = "the carry lifted the finger";
         if (r) r = s.driver.DragTo(go, {-1.5f, -0.5f, 0});
         const Vector3 end = go->GetTransform().Position();
         if (r && (std::abs(end.x + 1.5f) > 0.01f || std::abs(end.y + 0.5f) > 0.01f)) r.failure = "dropped at " + engine::DefaultText::Of(end);
         if (r && s.driver.IsPressed()) r.failure = "the drop left the finger down";
         return r;
       },
       {}},
      {"press on an object without a collider",
       [](DragScene& s) { return s.driver.PressObject(s.Box("ghost", {0, 0, 0}, false)); },
       {"ghost", "no collider"}},
      {"press on an object covered by another",
       [](DragScene& s) {
         // At z -1 the cover lies between the camera and the hidden box, so the press picks the
         // cover.
         s.Box("cover", {0, 0, -1});
         DragResult r = s.driver.PressObject(s.Box("hidden", {0, 0, 0}));
         // This marker makes a finger left down visible in the text; the last check of the loop
         // rejects any result that contains it.
         if (s.driver.IsPressed()) r.failure += " [finger left down]";
         return r;
       },
       {"hidden", "picked cover", "cancelled"}},
      {"press off the screen",
       [](DragScene& s) { return s.driver.Press({600, 10}); },
       {"(600, 10) px", "540x960", "off the screen"}},
      {"an object off the screen",
       [](DragScene& s) { return s.driver.PressObject(s.Box("far", {20, 0, 0})); },
       {"far", "off the screen"}},
      {"a part that cannot follow",
       [](DragScene& s) {
         // A plain box has a collider to press but no component that moves it.
         DragResult r = s.driver.DragTo(s.Box("stuck", {0, 0, 0}), {2, 0, 0});
         if (s.driver.IsPressed()) r.failure += " [finger left down]";
         return r;
       },
       {"stuck", "is at (0.00, 0.00, 0.00)", "should be at (2.00, 0.00, 0.00)", "does not follow"}},
      {"an object that moves but never nearer",
       [](DragScene& s) {
         auto* go = s.Box("runaway", {0, 0, 0});
         // The target lies to the right and every step goes left, so the object does move, but
         // away from where it should be.
         go->AddComponent<Runaway>();
         DragResult r = s.driver.DragTo(go, {1, 0, 0});
         if (s.driver.IsPressed()) r.failure += " [finger left down]";
         return r;
       },
       {"runaway", "should be at (1.00, 0.00, 0.00)", "came no nearer in moves 1 and 2"}},
      {"an object destroyed mid-drag",
       [](DragScene& s) {
         auto* go = s.Box("fragile", {0, 0, 0});
         go->AddComponent<SelfDestroyer>();
         DragResult r = s.driver.DragTo(go, {2, 0, 0});
         if (s.driver.IsPressed()) r.failure += " [finger left down]";
         return r;
       },
       {"fragile", "destroyed during the drag"}},
      {"a target the finger cannot reach on screen",
       [](DragScene& s) { return s.driver.DragTo(&s.Draggable("piece", {0, 0, 0})->GetGameObject(), {0, 9, 0}); },
       {"piece", "off the screen"}},
      {"a slowing object settles",
       [](DragScene& s) {
         auto* go = s.Box("slowing", {0, 0, 0});
         go->AddComponent<Drifter>();
         DragResult r = s.driver.WaitUntilSettled(go);
         // The steps approach 1.0 in total, so a result more than 0.001 short of it means the wait
         // ended while the object was still moving.
         if (r && std::abs(go->GetTransform().Position().x - 1.0f) > 1e-3f) r.failure = "stopped early";
         return r;
       },
       {}},
      {"a drifting object hits the settling bound",
       [](DragScene& s) {
         auto* drifter = s.Box("drifter", {0, 0, 0})->AddComponent<Drifter>();
         // At a constant 0.001 per frame the object covers just 0.6 in the 600 frames, slow but
         // never at rest.
         drifter->factor = 1.0f;
         drifter->speed = 0.001f;
         return s.driver.WaitUntilSettled(&drifter->GetGameObject());
       },
       {"drifter", "still moving at", "after 600 frames"}},
      {"release without a press",
       [](DragScene& s) { return s.driver.Release(); },
       {"not down"}},
  };
  for (const Case& c : cases) {
    DragScene scene;
    DragResult r = c.run(scene);
    if (c.failureHas.empty()) {
      EXPECT_TRUE(r.Ok()) << c.name << ": " << r.failure;
      // A case that must succeed has no failure text to look through.
      continue;
    }
    EXPECT_FALSE(r.Ok()) << c.name;
    // The text has to contain every listed part, in any order, and is free to say more.
    for (const std::string& part : c.failureHas) EXPECT_TRUE(Contains(r.failure, part)) << c.name << ": " << r.failure;
    EXPECT_FALSE(Contains(r.failure, "[finger left down]")) << c.name;
  }
}

TEST(DragDriver, MovesAcrossTheScreenWithinThirtyFramesAndTapsTakeTwo) {
  DragScene scene;
  ASSERT_TRUE(scene.driver.Press({0, 0}));
  const int afterPress = scene.driver.Frames();
  ASSERT_TRUE(scene.driver.MoveTo({539, 959}));  // the whole diagonal: longer than the long side
  // The diagonal is about 1100 pixels. At 960 / 30 = 32 pixels a frame that takes 35 frames, and
  // the limit leaves one to spare.
  EXPECT_LE(scene.driver.Frames() - afterPress, 36);
  const int afterLong = scene.driver.Frames();
  // Exactly 32 pixels down from the corner, which must fit into one frame without a second one for
  // the remainder.
  ASSERT_TRUE(scene.driver.MoveTo({539, 959 - 960.0f / 30}));  // one frame's worth
  EXPECT_EQ(scene.driver.Frames() - afterLong, 1);
  ASSERT_TRUE(scene.driver.Release());
  const int beforeTap = scene.driver.Frames();
  ASSERT_TRUE(scene.driver.Tap({10, 10}));
  EXPECT_EQ(scene.driver.Frames() - beforeTap, 2);
}

TEST(DragDriver, OneDragRunTwiceGivesTheSameFrames) {
  // Both runs build a new scene, so nothing left by the first can influence the second.
  auto run = [] {
    DragScene scene;
    auto* piece = scene.Draggable("piece", {0.1f, 0.2f, 0});
    std::vector<Vector3> path;
    // The hook records one position per frame, in the render phase. It refers to path and piece,
    // which stay alive as long as the frames are stepped inside this lambda.
    scene.world.AddPhaseHook(engine::FramePhase::Render, [&] { path.push_back(piece->GetTransform().Position()); });
    EXPECT_TRUE(scene.driver.PressWorld({0.3f, 0.1f, 0}));
    EXPECT_TRUE(scene.driver.DragTo(&piece->GetGameObject(), {-1.7f, 2.9f, 0}));
    return path;
  };
  const std::vector<Vector3> first = run();
  const std::vector<Vector3> second = run();
  // Guards against two empty or very short paths, which would compare equal without proving
  // anything.
  ASSERT_GT(first.size(), 3u);
  // Fatal on purpose: the loop below indexes both paths by the length of the first.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x) << i;  // exactly, not nearly
    EXPECT_EQ(first[i].y, second[i].y) << i;
  }
}

}  // namespace
