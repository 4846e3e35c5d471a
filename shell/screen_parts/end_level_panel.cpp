/*
 * Awake takes whatever main camera exists at that moment and records the wall's anchored position.
 */
#include "shell/screen_parts/end_level_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

void EndLevelPanel::Awake() {
  if (auto* canvas = GetGameObject().GetComponent<engine::Canvas>()) canvas->SetWorldCamera(engine::Camera::Main());
  // Without a wall or its rect transform, _startPosition keeps its serialised value.
  if (auto* wall = _backgroundWall.Get()) {
    if (auto* rect = wall->GetGameObject().GetComponent<engine::RectTransform>()) _startPosition = rect->AnchoredPosition();
  }
}

// The operation is finished before it is returned, so a caller waiting on it can go on
// immediately.
std::shared_ptr<engine::AsyncOperation> EndLevelPanel::PlayEndLevelAnimation() {
  auto done = std::make_shared<engine::AsyncOperation>();
  done->Finish();
  return done;
}

void EndLevelPanel::VisitFields(engine::FieldVisitor& v) {
  v.Field("_animation", _animation);
  v.Field("_backgroundWall", _backgroundWall);
  v.Field("_canvasGroup", _canvasGroup);
  v.Field("_startPosition", _startPosition);
}
