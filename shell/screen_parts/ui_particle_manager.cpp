/*
 * Plays two particle systems when PreCompleteLevel is raised. Start launches a routine that polls
 * for a main camera every half second; only then does it register the listener and set the canvas
 * camera, so a completion raised earlier plays nothing here.
 */
#include "shell/screen_parts/ui_particle_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "framework/call_event/call_event.hpp"
#include "shell/type_call_event_commands.hpp"

using Quelvar::Core::CallEvent::CallEvent;

void UiParticleManager::Awake() { _canvas = GetGameObject().GetComponent<engine::Canvas>(); }

void UiParticleManager::Start() { StartRoutine(WaitForCameraAndRegister()); }

engine::Routine UiParticleManager::WaitForCameraAndRegister() {
  while (!engine::Camera::Main()) co_await engine::WaitForSeconds(kCameraPollSeconds);
  _preComplete = std::make_shared<CallEvent>();
  _preComplete->Init(TypeCallEventCommands::PreCompleteLevel, CallEvent::PlainAction::Bind(this, &UiParticleManager::PlayParticles));
  InitCanvasCamera();
}

void UiParticleManager::PlayParticles() {
  // Each system is optional; a missing one does not keep the other from playing.
  if (auto* p = _sliceModeParticle0.Get()) p->Play();
  if (auto* p = _sliceModeParticle1.Get()) p->Play();
}

void UiParticleManager::Init() {
  InitCanvasCamera();
  StartRoutine(WarmUp());
}

engine::Routine UiParticleManager::WarmUp() {
  PlayParticles();
  co_await engine::WaitForEndOfFrame();
  // The handles are read again because a system may have gone during the wait.
  if (auto* p = _sliceModeParticle0.Get()) p->Clear();
  if (auto* p = _sliceModeParticle1.Get()) p->Clear();
}

void UiParticleManager::InitCanvasCamera() {
  engine::Canvas* canvas = _canvas.Get();
  // A camera that is already set is kept.
  if (canvas && !canvas->WorldCamera()) canvas->SetWorldCamera(engine::Camera::Main());
}

void UiParticleManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("_sliceModeParticle0", _sliceModeParticle0);
  v.Field("_sliceModeParticle1", _sliceModeParticle1);
}
