/*
 * Start launches a routine that waits for a main camera and then assigns it once; an object
 * without a canvas is left alone.
 */
#include "shell/screen_parts/camera_initialisation.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"

void CameraInitialisation::Start() { StartRoutine(WaitForCamera()); }

engine::Routine CameraInitialisation::WaitForCamera() {
  while (!engine::Camera::Main()) co_await engine::WaitForEndOfFrame();
  if (auto* canvas = GetGameObject().GetComponent<engine::Canvas>()) canvas->SetWorldCamera(engine::Camera::Main());
}
