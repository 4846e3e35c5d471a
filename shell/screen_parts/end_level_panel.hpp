#pragma once
// The end-of-level panel's set-up on the mode's screen: its canvas draws through the main camera and
// it remembers where its background wall starts. A component of the screen.

#include <optional>

#include "engine/core/async_operation.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "framework/ui/ui_animation_component.hpp"

class EndLevelPanel : public engine::Component {
 public:
  // Finished at once; it does nothing.
  std::shared_ptr<engine::AsyncOperation> PlayEndLevelAnimation();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<Quelvar::Core::Ui::UiAnimationComponent> _animation;
  engine::Handle<engine::Image> _backgroundWall;
  engine::Handle<engine::CanvasGroup> _canvasGroup;
  engine::Vector2 _startPosition;
  std::optional<bool> _isNextLevelSliceMode;

 protected:
  void Awake() override;
};
