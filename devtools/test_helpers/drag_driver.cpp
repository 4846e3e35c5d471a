/*
 * Plays one finger against a world that it steps itself: an operation hands a pointer event to the
 * input system, then runs a frame so that the event takes effect. pressed_ and finger_ tie the
 * calls together: Press sets both, moving, holding and lifting need pressed_, and Release and
 * Cancel clear it. CarryTo is the closed loop on top. It presses the object, moves the finger,
 * lets the object catch up, measures where it landed and repeats with the distance still missing.
 */
#include "devtools/test_helpers/drag_driver.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/default_text.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/collider_pointer_events.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"

namespace devtools {

namespace {

// The text must not be empty, because an empty failure means success. Outer operations put their
// own prefix before an inner text, so a message reads from the call down to the cause.
DragResult Fail(std::string text) { return DragResult{std::move(text)}; }

// Leaves z out, since a drag keeps the object's depth: (0, 0, 5) and (3, 4, 9) are 5 apart here.
float PlaneDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

DragDriver::DragDriver(engine::World& world) : DragDriver(world, Settings{}) {}

DragDriver::DragDriver(engine::World& world, Settings settings) : world_(world), settings_(settings) {
  // MoveFinger divides by this, so it must not be zero.
  settings_.framesAcrossScreen = std::max(1, settings_.framesAcrossScreen);
  // At least one move, so that CarryTo measures the object after a move before it can give up.
  settings_.maxCorrections = std::max(1, settings_.maxCorrections);
  // With 0, the test still >= settleFrames would hold even on a frame in which the object moved.
  settings_.settleFrames = std::max(1, settings_.settleFrames);
}

void DragDriver::Frame() {
  world_.Step(settings_.frameSeconds);
  // Counted next to the one call that steps the world, so the frames of cancels and catch-ups are
  // included too.
  ++frames_;
}

engine::Camera* DragDriver::MainCamera() const {
  // Camera::Main takes no world, so this driver's world has to be the current one before the
  // lookup.
  world_.MakeCurrent();
  return engine::Camera::Main();
}

bool DragDriver::OnScreen(engine::Vector2 p) const {
  const auto& screen = world_.ScreenData();
  // The far edges are outside: on a screen 1920 wide, x = 1919.5 is on it and x = 1920 is not.
  return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(screen.width) &&
         p.y < static_cast<float>(screen.height);
}

std::string DragDriver::ScreenText(engine::Vector2 p) const {
  const auto& screen = world_.ScreenData();
  return "(" + engine::DefaultText::Of(p.x) + ", " + engine::DefaultText::Of(p.y) + ") px on the " +
         std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen";
}

// Success only means that a camera was there. The point may still lie off the screen, which
// callers test with OnScreen; on failure `screen` is left as it was.
bool DragDriver::ToScreen(engine::Vector3 world, engine::Vector2& screen, std::string& failure) const {
  engine::Camera* camera = MainCamera();
  if (camera == nullptr) {
    failure = "no main camera to map " + engine::DefaultText::Of(world) + " onto the screen";
    return false;
  }
  const engine::Vector3 s = camera->WorldToScreenPoint(world);
  screen = {s.x, s.y};
  return true;
}

// The 3D collider wins when the object has both kinds. The centre of the box is used because the
// object's own position may lie outside its collider.
bool DragDriver::ColliderCentre(const engine::GameObject& object, engine::Vector3& centre) {
  if (const auto* c = object.GetComponent<engine::Collider>()) {
    centre = c->WorldBounds().center;
    return true;
  }
  if (const auto* c2 = object.GetComponent<engine::Collider2D>()) {
    centre = c2->WorldBounds().center;
    return true;
  }
  return false;
}

DragResult DragDriver::Press(engine::Vector2 screen) {
  // Both refusals come before any event is sent, so a refused press steps no frame and leaves the
  // finger as it was.
  if (pressed_) return Fail("press at " + ScreenText(screen) + ": the finger is already down at " + ScreenText(finger_));
  if (!OnScreen(screen)) return Fail("press at " + ScreenText(screen) + ": the point is off the screen");
  engine::InputSystem::Of(world_).PointerDown(settings_.finger, screen);
  pressed_ = true;
  finger_ = screen;
  Frame();
  return {};
}

DragResult DragDriver::PressWorld(engine::Vector3 world) {
  engine::Vector2 screen;
  std::string failure;
  if (!ToScreen(world, screen, failure)) return Fail("press: " + failure);
  return Press(screen);
}

DragResult DragDriver::PressObject(engine::GameObject* object) {
  if (object == nullptr) return Fail("press on an object: there is none (null or destroyed)");
  // Copied now, because the messages below still need the name if the press frame destroys the
  // object.
  const std::string name = object->Name();
  engine::Vector3 centre;
  if (!ColliderCentre(*object, centre)) return Fail("press on " + name + ": it has no collider, so no touch can pick it");
  engine::Vector2 screen;
  std::string failure;
  if (!ToScreen(centre, screen, failure)) return Fail("press on " + name + ": " + failure);
  if (!OnScreen(screen)) return Fail("press on " + name + " at " + engine::DefaultText::Of(centre) + ": it lies at " + ScreenText(screen) + ", off the screen");
  // Press runs a frame, and game code in it may destroy the object; the handle notices this, where
  // the raw pointer would dangle.
  engine::Handle<engine::GameObject> handle(object);
  if (DragResult r = Press(screen); !r) return Fail("press on " + name + ": " + r.failure);
  // Read only after Press has run its frame, since the touch is matched to a collider in that
  // frame and not when the event is sent.
  engine::GameObject* picked = engine::ColliderPointerEvents::Of(world_).Pressed();
  if (!handle) {
    Cancel();
    return Fail("press on " + name + ": it was destroyed in the press frame");
  }
  if (picked != handle.Get()) {
    // The name is taken before Cancel, whose own frame could destroy the picked object.
    const std::string what = picked != nullptr ? picked->Name() : std::string("nothing");
    Cancel();
    return Fail("press on " + name + " at " + ScreenText(screen) + ": the touch picked " + what + " (something over it, or its collider is disabled); the touch was cancelled");
  }
  return {};
}

DragResult DragDriver::MoveFinger(engine::Vector2 to, int frames, const engine::Handle<engine::GameObject>& tracked,
                                  const std::string& name) {
  if (!pressed_) return Fail("move to " + ScreenText(to) + ": the finger is not down");
  if (!OnScreen(to)) return Fail("move to " + ScreenText(to) + ": the point is off the screen");
  int steps = frames;
  if (steps <= 0) {
    const auto& screen = world_.ScreenData();
    const float perFrame = static_cast<float>(std::max(screen.width, screen.height)) / static_cast<float>(settings_.framesAcrossScreen);
    // On a 1920x1080 screen with 30 frames across, a step is 64 px; a move of 200 px needs 3.125
    // steps, rounded up to 4. A move of no length still takes one frame.
    steps = std::max(1, static_cast<int>(std::ceil(engine::Vector2::Distance(finger_, to) / perFrame)));
  }
  const engine::Vector2 from = finger_;
  for (int i = 1; i <= steps; ++i) {
    // Each point is computed from the start, so rounding does not add up, and the last step takes
    // `to` itself so that the finger ends exactly there.
    finger_ = i == steps ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    engine::InputSystem::Of(world_).PointerMove(settings_.finger, finger_);
    Frame();
    // An empty name means that nothing is tracked, as in MoveTo; the empty handle passed there
    // must not count as a destroyed object.
    if (!name.empty() && !tracked) {
      Cancel();
      return Fail(name + " was destroyed during the drag, with the finger at " + ScreenText(finger_) + "; the touch was cancelled");
    }
  }
  return {};
}

// Running out of frames is not a failure here: CarryTo measures afterwards and corrects what is
// left. `tracked` must be live on entry. With settleFrames 3, an object already at rest costs four
// frames: the count reaches 3 on frame 2, but that frame is off the point, so the loop ends on
// frame 3.
DragResult DragDriver::CatchUp(const engine::Handle<engine::GameObject>& tracked, const std::string& name) {
  const engine::Vector2 rest = finger_;
  engine::Vector3 last = tracked->GetTransform().Position();
  int still = 0;
  bool offPoint = false;
  for (int frame = 0; frame < settings_.maxSettleFrames; ++frame) {
    // Off the point on even frames, back on it on odd ones: a stop always leaves the finger on its point.
    const bool away = frame % 2 == 0;
    const engine::Vector2 at = away ? rest + engine::Vector2{settings_.tremblePixels, 0} : rest;
    engine::InputSystem::Of(world_).PointerMove(settings_.finger, at);
    offPoint = away;
    Frame();
    if (!tracked) {
      finger_ = at;
      Cancel();
      return Fail(name + " was destroyed while the finger waited for it at " + ScreenText(rest) + "; the touch was cancelled");
    }
    const engine::Vector3 now = tracked->GetTransform().Position();
    still = (now - last).Magnitude() < settings_.settleEpsilon ? still + 1 : 0;
    last = now;
    if (!away && still >= settings_.settleFrames) break;
  }
  // The bound may end on a frame off the point: put the finger back (one more frame) before measuring.
  finger_ = rest;
  // Needed only when maxSettleFrames is odd: with 5 the last frame is number 4, off the point,
  // while with 600 it is number 599, back on it.
  if (offPoint) {
    engine::InputSystem::Of(world_).PointerMove(settings_.finger, rest);
    Frame();
  }
  return {};
}

DragResult DragDriver::MoveTo(engine::Vector2 screen, int frames) { return MoveFinger(screen, frames, {}, ""); }

DragResult DragDriver::MoveToWorld(engine::Vector3 world, int frames) {
  engine::Vector2 screen;
  std::string failure;
  if (!ToScreen(world, screen, failure)) return Fail("move: " + failure);
  return MoveTo(screen, frames);
}

DragResult DragDriver::Hold(int frames) {
  if (!pressed_) return Fail("hold: the finger is not down");
  // Zero or a negative count steps nothing and still succeeds.
  for (int i = 0; i < frames; ++i) Frame();
  return {};
}

DragResult DragDriver::Release() {
  if (!pressed_) return Fail("release: the finger is not down");
  engine::InputSystem::Of(world_).PointerUp(settings_.finger, finger_);
  // Cleared before the frame runs, so the driver already counts the finger as up during it;
  // finger_ keeps the last point.
  pressed_ = false;
  Frame();
  return {};
}

DragResult DragDriver::Cancel() {
  if (!pressed_) return Fail("cancel: the finger is not down");
  engine::InputSystem::Of(world_).PointerCancel(settings_.finger);
  pressed_ = false;
  Frame();
  return {};
}

DragResult DragDriver::Tap(engine::Vector2 screen) {
  if (DragResult r = Press(screen); !r) return Fail("tap: " + r.failure);
  // A tap spans two frames, one stepped by Press and one by Release.
  return Release();
}

DragResult DragDriver::TapWorld(engine::Vector3 world) {
  if (DragResult r = PressWorld(world); !r) return Fail("tap: " + r.failure);
  return Release();
}

DragResult DragDriver::TapObject(engine::GameObject* object) {
  if (DragResult r = PressObject(object); !r) return Fail("tap: " + r.failure);
  return Release();
}

DragResult DragDriver::DragTo(engine::GameObject* object, engine::Vector3 target) {
  // Once the finger is moving, each failure in CarryTo has already ended the touch, so there is
  // nothing left to release.
  if (DragResult r = CarryTo(object, target); !r) return r;
  return Release();
}

DragResult DragDriver::CarryTo(engine::GameObject* object, engine::Vector3 target) {
  if (object == nullptr) return Fail("drag to " + engine::DefaultText::Of(target) + ": there is no object (null or destroyed)");
  const std::string name = object->Name();
  engine::Handle<engine::GameObject> handle(object);
  // A finger already down on this object is kept, so several CarryTo calls can follow one another,
  // and DragTo can finish them, without a new press.
  const bool holding = pressed_ && engine::ColliderPointerEvents::Of(world_).Pressed() == object;
  if (!holding) {
    if (DragResult r = PressObject(object); !r) return Fail("drag " + name + " to " + engine::DefaultText::Of(target) + ": " + r.failure);
  }
  // Read after the press, whose frame may already have shifted the object.
  engine::Vector3 at = handle->GetTransform().Position();
  // Captures by reference, so the text gives the position last measured, before the frame that
  // Release steps.
  auto gaveUp = [&](const std::string& why) {
    Release();
    return Fail("drag " + name + ": it is at " + engine::DefaultText::Of(at) + " and should be at " + engine::DefaultText::Of(target) +
                " within " + engine::DefaultText::Of(settings_.tolerance) + "; " + why + ", so the finger was lifted");
  };
  float best = PlaneDistance(at, target);
  int movesNoNearer = 0;
  for (int move = 0; move < settings_.maxCorrections; ++move) {
    const engine::Vector3 from = at;
    // Where the finger must go: by as much as the object still lacks, in screen terms.
    engine::Vector2 screenAt;
    engine::Vector2 screenTarget;
    std::string failure;
    if (!ToScreen(at, screenAt, failure) || !ToScreen(target, screenTarget, failure)) {
      Cancel();
      return Fail("drag " + name + ": " + failure);
    }
    // Moves the finger by the object's missing distance instead of onto the target, which keeps
    // the grab offset. With the object at (400, 300), the target at (700, 300) and the finger at
    // (410, 300), the finger goes to (710, 300).
    const engine::Vector2 to = finger_ + (screenTarget - screenAt);
    if (!OnScreen(to)) {
      Cancel();
      return Fail("drag " + name + " from " + engine::DefaultText::Of(at) + " to " + engine::DefaultText::Of(target) +
                  ": the finger would have to go to " + ScreenText(to) + ", off the screen; the touch was cancelled");
    }
    if (DragResult r = MoveFinger(to, 0, handle, name); !r) return Fail("drag to " + engine::DefaultText::Of(target) + ": " + r.failure);
    if (DragResult r = CatchUp(handle, name); !r) return Fail("drag to " + engine::DefaultText::Of(target) + ": " + r.failure);
    at = handle->GetTransform().Position();
    const float after = PlaneDistance(at, target);
    if (after <= settings_.tolerance) return {};
    // An object that did not move at all does not follow the finger. One that moved but came no
    // nearer may have been lifted by its own offset on its first drag (the puzzle's parts ride above
    // the finger), so it gets a second move; two in a row without coming nearer would only push the
    // finger away.
    if (PlaneDistance(at, from) < settings_.tolerance * 0.5f) {
      return gaveUp("it does not follow the finger (it did not move in move " + std::to_string(move + 1) + ")");
    }
    // Progress is judged against the best distance so far, and by more than half the tolerance
    // (0.005 by default). Starting at 1.0, a move that ends at 1.2 counts one miss; a next one
    // ending at 0.4 becomes the new best and clears the count.
    if (after < best - settings_.tolerance * 0.5f) {
      best = after;
      movesNoNearer = 0;
    } else if (++movesNoNearer >= 2) {
      // `move` counts from 0, so its value is also the 1-based number of the move before: at move
      // = 1 the text says moves 1 and 2.
      return gaveUp("it came no nearer in moves " + std::to_string(move) + " and " + std::to_string(move + 1));
    }
  }
  return gaveUp("gave up after " + std::to_string(settings_.maxCorrections) + " corrective moves");
}

// Sends no pointer event, so it works with the finger up or down.
DragResult DragDriver::WaitUntilSettled(engine::GameObject* object) {
  if (object == nullptr) return Fail("wait until settled: there is no object (null or destroyed)");
  const std::string name = object->Name();
  engine::Handle<engine::GameObject> handle(object);
  engine::Vector3 last = object->GetTransform().Position();
  int still = 0;
  for (int frame = 1; frame <= settings_.maxSettleFrames; ++frame) {
    Frame();
    if (!handle) return Fail("wait until " + name + " settles: it was destroyed after " + std::to_string(frame) + " frames, last at " + engine::DefaultText::Of(last));
    const engine::Vector3 now = handle->GetTransform().Position();
    // Full 3D movement per frame, so a slow drift passes as rest: at 60 frames a second, anything
    // under 0.006 units a second by default. One larger step starts the count again.
    still = (now - last).Magnitude() < settings_.settleEpsilon ? still + 1 : 0;
    last = now;
    if (still >= settings_.settleFrames) return {};
  }
  return Fail("wait until " + name + " settles: it is still moving at " + engine::DefaultText::Of(last) + " after " +
              std::to_string(settings_.maxSettleFrames) + " frames; gave up");
}

}  // namespace devtools
