#pragma once
// Keeps the skip button deaf from "CompleteLevel" to the next "StartLevel", on the button itself
// (whatever its canvas group says).

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/selectables/button.hpp"
#include "framework/call_event/call_event.hpp"

namespace Game::Ui {

class ButtonsInputEnabler : public engine::Component {
 public:
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::Button> _skipButton;

 protected:
  void Start() override;

 private:
  void EnableInput();
  void DisableInput();

  std::vector<std::shared_ptr<Quelvar::Core::CallEvent::CallEvent>> _callEvents;
};

}  // namespace Game::Ui
