#pragma once
// One-finger input of the puzzle: polls the first touch each frame, finds the part under the finger
// when the touch begins (a 3D ray in magnet mode, a 2D point test in free mode, as the remote
// configuration says at that moment), plays the pick sound and forwards the touch's begin, moves and
// end to that part's input component. A touch that begins over a UI graphic that takes ray casts (a
// button, a panel, a popup) is the UI's alone: no part under it is picked, so a tap on the in-level
// screen's buttons never lifts the part beneath. A scene component of the mode scene.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/ray.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/input/touch.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/render/camera.hpp"
#include "puzzle/touch/input_mouse_on_collider_system.hpp"

namespace GameModes::Touch {

class TouchController : public engine::Component {
 public:
  // Input on or off for every touch controller (off while a modal dialog is open).
  static inline bool IsTouch = true;

  void StartTouch(engine::Vector3 position);
  void DragTouch();
  void EndTouch();
  // The touch step of each frame.
  void MobileController();
  // The same step read as a mouse (press, held, release of touch 0, in that order in one frame); no
  // caller in the game, the engine already reports the mouse as touch 0.
  void EditorController();

  // The part being handled, while it lives.
  InputMouseOnColliderSystem* Selection() const { return selectInputMouseOnColliderSystem.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void BaseModeStartTouch(engine::Vector3 position);
  void WithoutMagnetModeStartTouch(engine::Vector3 position);
  void Select(InputMouseOnColliderSystem* input);
  bool BelongsToUi(const engine::Touch& touch);
  engine::Camera* CurrentCamera();

  engine::Ray _ray;
  engine::RaycastHit _hit;
  engine::Handle<engine::Camera> _camera;
  // A weak handle: a part destroyed while held (a restart) is simply forgotten.
  engine::Handle<InputMouseOnColliderSystem> selectInputMouseOnColliderSystem;
};

}  // namespace GameModes::Touch
