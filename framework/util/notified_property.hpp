#pragma once
// An observable value: every assignment, equal to the old value or not, stores the value and then
// raises OnValueChanged with it, in subscription order. The owner (a part model, a stage system)
// holds it by value; subscribers unsubscribe themselves when they are torn down, and a handler bound
// to an engine object that has died is skipped and dropped. Main thread only.
//
// Unlike the engine's events, a handler's exception is not caught here: it leaves the assignment, the
// handlers after it do not run, and the value stays stored. A handler may subscribe or unsubscribe
// (itself included) while the event runs: the raise walks a snapshot of the list.

#include <utility>

#include "engine/core/event.hpp"

namespace Quelvar::Core {

// The change event: the engine's event, raised so that a handler's exception reaches the assignment.
template <class T>
using NotifiedEvent = engine::Event<T>;

template <class T>
class NotifiedProperty {
 public:
  NotifiedProperty() = default;
  virtual ~NotifiedProperty() = default;
  NotifiedProperty(const NotifiedProperty&) = delete;
  NotifiedProperty& operator=(const NotifiedProperty&) = delete;

  NotifiedEvent<T> OnValueChanged;

  // Never raises.
  virtual T Value() const { return m_value; }
  // Stores first, so a handler reading Value sees the new value; then raises, with no comparison.
  virtual void SetValue(T value) {
    m_value = value;
    // The handlers get their own copy: one that assigns again must not change what later handlers
    // of this raise are told.
    if (OnValueChanged.Count() > 0) OnValueChanged.InvokeUnguarded(value);
  }

  NotifiedProperty& operator=(T value) {
    SetValue(std::move(value));
    return *this;
  }
  operator T() const { return m_value; }

 private:
  T m_value{};
};

}  // namespace Quelvar::Core
