#pragma once
// An ordered multicast event. Raising takes a snapshot of the handler list first, so a handler may
// add or remove handlers (itself included) while it runs: removed handlers still run in this raise,
// added ones from the next. Removing takes the last-added equal handler. Each handler runs inside the
// exception boundary; handlers whose owner died are skipped and dropped.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/guard.hpp"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  // Copying an event copies no subscribers: a copy starts empty.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  void Add(Handler handler) {
    if (!handler) return;
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    next->push_back(std::move(handler));
    list_ = std::move(next);
  }
  template <class T, class M>
  void Add(T* obj, M method) {
    Add(Handler::Bind(obj, method));
  }

  // Removes the last-added handler equal to `handler`; false when there was none.
  bool Remove(const Handler& handler) {
    if (!list_) return false;
    auto it = std::find(list_->rbegin(), list_->rend(), handler);
    if (it == list_->rend()) return false;
    auto next = std::make_shared<List>(*list_);
    next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
    list_ = next->empty() ? nullptr : std::move(next);
    return true;
  }
  template <class T, class M>
  bool Remove(T* obj, M method) {
    return Remove(Handler::Bind(obj, method));
  }

  Event& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  Event& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }

  void Invoke(Args... args) const { Raise(true, args...); }
  void operator()(Args... args) const { Invoke(args...); }
  // As Invoke, but a handler's exception leaves the raise (the handlers after it do not run): for
  // owners whose callers must see a handler fail.
  void InvokeUnguarded(Args... args) const { Raise(false, args...); }

  // Live handlers only.
  int Count() const {
    if (!list_) return 0;
    return static_cast<int>(std::count_if(list_->begin(), list_->end(), [](const Handler& h) { return h.IsAlive(); }));
  }
  bool Empty() const { return Count() == 0; }
  void Clear() { list_.reset(); }

 private:
  using List = std::vector<Handler>;

  // Const: raising does not change the subscriptions, beyond forgetting handlers whose owner died.
  void Raise(bool guarded, Args&... args) const {
    auto snapshot = list_;
    if (!snapshot) return;
    bool sawDead = false;
    for (const Handler& h : *snapshot) {
      if (!h.IsAlive()) {
        sawDead = true;
        continue;
      }
      if (guarded) {
        Guard("Exception in event handler", [&] { h(args...); });
      } else {
        h(args...);
      }
    }
    if (sawDead) PruneDead();
  }

  void PruneDead() const {
    if (!list_) return;
    auto next = std::make_shared<List>();
    for (const Handler& h : *list_) {
      if (h.IsAlive()) next->push_back(h);
    }
    list_ = next->empty() ? nullptr : std::move(next);
  }

  mutable std::shared_ptr<const List> list_;
};

}  // namespace engine
