#pragma once
// Drives drags and taps the way a finger does, for tests and the scripted player: every touch enters
// the world's input system and takes effect in the next frame's input phase, so the whole road runs
// (touch controllers, pointer events on colliders, the UI's event system). The driver steps the
// world itself, a fixed time per frame, so one drag gives the same frames on every run.
//
// Every operation is bounded and returns a DragResult: empty on success, else a text that names the
// object, where it is and where it should be, and what gave up. Nothing here throws or crashes on a
// destroyed object, a missing collider or camera, or a point off the screen.
//
// Positions are screen pixels (origin bottom-left), world points (mapped through the main camera) or
// objects (the centre of their collider's world box).

#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/core/math/vector3.hpp"

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace devtools {

struct DragResult {
  std::string failure;  // empty: done
  bool Ok() const { return failure.empty(); }
  explicit operator bool() const { return Ok(); }
};

class DragDriver {
 public:
  struct Settings {
    float frameSeconds = 1.0f / 60.0f;
    // The default speed: a move across the longer side of the screen takes this many frames (a shorter
    // move fewer, at least one).
    int framesAcrossScreen = 30;
    int finger = 0;
    // "Drag to": how near (world units, in the camera's x-y plane) the object must rest to the target,
    // and how many corrective moves it gets.
    float tolerance = 0.01f;
    int maxCorrections = 8;
    // A finger on glass is never quite still: after each move of a drag the finger trembles by this
    // many pixels, every other frame, while the object still closes in on it, so an object that
    // follows with lag (it moves only when the finger does) catches up before it is measured. The
    // tremble ends with the finger back on its point; it lasts at most maxSettleFrames frames.
    float tremblePixels = 0.001f;
    // "Wait until settled": the object has moved less than settleEpsilon (world units) for settleFrames
    // frames in a row, within maxSettleFrames frames.
    float settleEpsilon = 1e-4f;
    int settleFrames = 3;
    int maxSettleFrames = 600;
  };

  explicit DragDriver(engine::World& world);
  DragDriver(engine::World& world, Settings settings);

  // Finger down at a point, then one frame. Fails off screen or while the finger is already down.
  DragResult Press(engine::Vector2 screen);
  DragResult PressWorld(engine::Vector3 world);
  // Finger down on the object's collider; fails (and lifts the finger by a cancel) when the press
  // does not pick that object.
  DragResult PressObject(engine::GameObject* object);
  // Moves the finger to a point, one frame per step: in `frames` frames, or at the default speed when
  // `frames` is 0 or less.
  DragResult MoveTo(engine::Vector2 screen, int frames = 0);
  DragResult MoveToWorld(engine::Vector3 world, int frames = 0);
  // Keeps the finger still for a number of frames.
  DragResult Hold(int frames);
  // Lifts the finger where it is, then one frame.
  DragResult Release();
  // Cancels the touch, then one frame.
  DragResult Cancel();
  // Press and release at once.
  DragResult Tap(engine::Vector2 screen);
  DragResult TapWorld(engine::Vector3 world);
  DragResult TapObject(engine::GameObject* object);

  // Presses the object (unless the finger already holds it), moves the finger, waits for the object
  // to catch up (tremblePixels), and corrects by where it actually is until it rests at `target`
  // within the tolerance (in the camera's x-y plane; a drag keeps the object's depth), then releases.
  // Fails, with the finger lifted, when the object does not move at all in a move, comes no nearer
  // in two moves in a row, is not there after maxCorrections moves, is destroyed, or has no collider.
  DragResult DragTo(engine::GameObject* object, engine::Vector3 target);
  // DragTo without the release: the finger stays down on the object resting at `target`.
  DragResult CarryTo(engine::GameObject* object, engine::Vector3 target);
  // Steps frames until the object stays still (Settings), at most maxSettleFrames.
  DragResult WaitUntilSettled(engine::GameObject* object);

  bool IsPressed() const { return pressed_; }
  engine::Vector2 FingerPosition() const { return finger_; }
  // Frames stepped by this driver so far.
  int Frames() const { return frames_; }
  const Settings& GetSettings() const { return settings_; }

 private:
  void Frame();
  engine::Camera* MainCamera() const;
  bool OnScreen(engine::Vector2 p) const;
  std::string ScreenText(engine::Vector2 p) const;
  bool ToScreen(engine::Vector3 world, engine::Vector2& screen, std::string& failure) const;
  // The centre of the object's collider box; false without a collider.
  static bool ColliderCentre(const engine::GameObject& object, engine::Vector3& centre);
  // Moves the finger; when `tracked` is set, fails as soon as that object is destroyed.
  DragResult MoveFinger(engine::Vector2 to, int frames, const engine::Handle<engine::GameObject>& tracked, const std::string& name);
  // Trembles the finger while the tracked object still moves (Settings::tremblePixels).
  DragResult CatchUp(const engine::Handle<engine::GameObject>& tracked, const std::string& name);

  engine::World& world_;
  Settings settings_;
  bool pressed_ = false;
  engine::Vector2 finger_;
  int frames_ = 0;
};

}  // namespace devtools
