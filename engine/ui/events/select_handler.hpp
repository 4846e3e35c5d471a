#pragma once
// Implemented by a UI component that can be the event system's selected object (a selectable): it
// hears when it becomes selected and when the selection moves away from it. A pointer going down
// anywhere but on the selected object (or below it) clears the selection; the selectable pressed
// selects itself when it can. Delivered by the event system inside the exception boundary.

namespace engine {

class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace engine
