#pragma once
// The haptics demo: switches haptics on when it wakes and plays one kind of feedback per operation
// (the demo buttons' targets).

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "shell/haptics/ui_controller.hpp"

class Vibrator : public engine::Component {
 public:
  engine::Handle<UIController> ui;

  void Selection();
  void ImpactLight();
  void ImpactMedium();
  void ImpactHeavy();
  void NotificationSuccess();
  void NotificationWarning();
  void NotificationError();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};
