#pragma once
// The in-level screen's reset button: a tap restarts the level ("RestartLevel" first, so the picture
// is rebuilt before anything else), plays the button's clip 0, an impact and the click, reports the
// restart and asks for the restart interstitial. Listens to the Button on its own object.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "framework/ui/ui_animation_component.hpp"

namespace Game::Ui {

class ResetButton : public engine::Component {
 public:
  void Reset();
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<Quelvar::Core::Ui::UiAnimationComponent> _animationComponent;

 protected:
  void Start() override;
};

}  // namespace Game::Ui
