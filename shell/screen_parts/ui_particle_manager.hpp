#pragma once
// The confetti of the mode's screen: two particle systems that play on every "PreCompleteLevel".
// The registration is bound to this component, so a screen loaded again plays the confetti once per
// completion, never once for each screen that ever lived. A component of the screen.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/canvas.hpp"

namespace Quelvar::Core::CallEvent {
class CallEvent;
}

class UiParticleManager : public engine::Component {
 public:
  static constexpr float kCameraPollSeconds = 0.5f;

  void PlayParticles();
  // Gives the canvas the main camera and warms both systems up (play, one frame, clear). Nothing
  // calls it.
  void Init();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::ParticleSystem> _sliceModeParticle0;
  engine::Handle<engine::ParticleSystem> _sliceModeParticle1;
  engine::Handle<engine::Canvas> _canvas;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine WaitForCameraAndRegister();
  engine::Routine WarmUp();
  void InitCanvasCamera();
  std::shared_ptr<Quelvar::Core::CallEvent::CallEvent> _preComplete;
};
