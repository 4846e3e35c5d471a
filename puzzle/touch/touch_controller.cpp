#include "puzzle/touch/touch_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/ui/events/event_system.hpp"
#include "kit/yorvo_kit.hpp"
#include "puzzle/part/item_view.hpp"
#include "shell/sound/sound_manager.hpp"

namespace GameModes::Touch {

void TouchController::Awake() { _camera = engine::Handle<engine::Camera>(engine::Camera::Main()); }

engine::Camera* TouchController::CurrentCamera() {
  // A scene may bring its camera after this controller woke.
  if (!_camera) _camera = engine::Handle<engine::Camera>(engine::Camera::Main());
  return _camera.Get();
}

void TouchController::Update() {
  if (IsTouch) MobileController();
}

void TouchController::MobileController() {
  if (engine::Input::TouchCount() == 0) return;
  engine::Touch touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      if (!BelongsToUi(touch)) StartTouch({touch.position.x, touch.position.y, 0.0f});
      break;
    case engine::TouchPhase::Moved: DragTouch(); break;
    case engine::TouchPhase::Stationary: break;
    // A touch the system takes away releases the held part like a lifted finger, so the part is
    // never left hanging at its held scale.
    case engine::TouchPhase::Canceled:
    case engine::TouchPhase::Ended: EndTouch(); break;
  }
}

void TouchController::EditorController() {
  if (engine::Input::TouchCount() == 0) return;
  engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began && !BelongsToUi(touch)) StartTouch({touch.position.x, touch.position.y, 0.0f});
  if (touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Moved ||
      touch.phase == engine::TouchPhase::Stationary) {
    DragTouch();
  }
  if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) EndTouch();
}

bool TouchController::BelongsToUi(const engine::Touch& touch) {
  // The UI's event system ran in this frame's input phase, before this update; without one there is
  // no UI to take the touch.
  const engine::EventSystem* events = GetWorld().FindService<engine::EventSystem>();
  return events && events->IsPointerOverUi(touch.fingerId);
}

void TouchController::StartTouch(engine::Vector3 position) {
  if (YorvoKit::gameConfig().IsMagnetPuzzleElement()) {
    BaseModeStartTouch(position);
  } else {
    WithoutMagnetModeStartTouch(position);
  }
}

void TouchController::Select(InputMouseOnColliderSystem* input) {
  selectInputMouseOnColliderSystem = engine::Handle<InputMouseOnColliderSystem>(input);
  if (!input) return;
  // A part that refuses the pick-up still gets the touch (and ignores it), but makes no sound.
  if (!input->PickRefused()) {
    if (auto* sound = Game::Sound::SoundManager::Instance()) sound->SoundPickPuzzle();
  }
  input->OnTouchDown();
}

void TouchController::BaseModeStartTouch(engine::Vector3 position) {
  engine::Camera* camera = CurrentCamera();
  if (!camera) return;
  _ray = camera->ScreenPointToRay(position);
  if (!engine::Physics::Raycast(_ray, _hit)) return;
  Select(_hit.collider->GetComponent<InputMouseOnColliderSystem>());
}

void TouchController::WithoutMagnetModeStartTouch(engine::Vector3 position) {
  engine::Camera* camera = CurrentCamera();
  if (!camera) return;
  engine::Vector3 world = camera->ScreenToWorldPoint(position);
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
  if (!hit) return;
  auto* view = hit->GetComponent<Sliced::Core::ItemView>();
  InputMouseOnColliderSystem* input = hit->GetComponent<InputMouseOnColliderSystem>();
  if (view && !input) {
    engine::Transform* parent = view->GetTransform().Parent();
    input = parent ? parent->GetComponent<InputMouseOnColliderSystem>() : nullptr;
  }
  Select(input);
}

void TouchController::DragTouch() {
  if (auto* input = selectInputMouseOnColliderSystem.Get()) input->OnTouchDrag();
}

void TouchController::EndTouch() {
  if (auto* input = selectInputMouseOnColliderSystem.Get()) input->OnTouchUp();
  selectInputMouseOnColliderSystem.Reset();
}

}  // namespace GameModes::Touch
