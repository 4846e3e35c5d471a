#pragma once
// An observable value: every assignment, equal to the old value or not, stores the value and then
// raises OnValueChanged with it, in subscription order. The owner (a part model, a stage system)
// holds it by value; subscribers unsubscribe themselves when they are torn down, and a handler bound
// to an engine object that has died is skipped and dropped. Main thread only.
//
// Unlike the engine's events, a handler's exception is not caught here: it leaves the assignment, the
// handlers after it do not run, and the value stays stored. A handler may subscribe or unsubscribe
// (itself included) while the event runs: the raise walks a snapshot of the list.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/delegate.hpp"

namespace Quelvar::Core {

template <class T>
class NotifiedEvent {
 public:
  using Handler = engine::Delegate<void(T)>;

  NotifiedEvent() = default;
  NotifiedEvent(const NotifiedEvent&) = delete;
  NotifiedEvent& operator=(const NotifiedEvent&) = delete;
  NotifiedEvent(NotifiedEvent&&) noexcept = default;
  NotifiedEvent& operator=(NotifiedEvent&&) noexcept = default;

  void Add(Handler handler) {
    if (!handler) return;
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    next->push_back(std::move(handler));
    list_ = std::move(next);
  }
  // Removes the last-added equal handler; a handler that is not subscribed changes nothing.
  void Remove(const Handler& handler) {
    if (!list_) return;
    auto it = std::find(list_->rbegin(), list_->rend(), handler);
    if (it == list_->rend()) return;
    auto next = std::make_shared<List>(*list_);
    next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
    list_ = next->empty() ? nullptr : std::move(next);
  }
  NotifiedEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  NotifiedEvent& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }

  // Live handlers.
  int Count() const {
    if (!list_) return 0;
    return static_cast<int>(std::count_if(list_->begin(), list_->end(), [](const Handler& h) { return h.IsAlive(); }));
  }

  void Invoke(const T& value) {
    auto snapshot = list_;
    if (!snapshot) return;
    bool sawDead = false;
    for (const Handler& h : *snapshot) {
      if (!h.IsAlive()) {
        sawDead = true;
        continue;
      }
      h(value);
    }
    if (sawDead) PruneDead();
  }

 private:
  using List = std::vector<Handler>;

  void PruneDead() {
    if (!list_) return;
    auto next = std::make_shared<List>();
    for (const Handler& h : *list_) {
      if (h.IsAlive()) next->push_back(h);
    }
    list_ = next->empty() ? nullptr : std::move(next);
  }

  std::shared_ptr<const List> list_;
};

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
    if (OnValueChanged.Count() > 0) OnValueChanged.Invoke(value);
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
