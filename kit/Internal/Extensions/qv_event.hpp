#pragma once
// A listener list of the kit's configuration (remoteConfigUpdated, eventTracked, ...): handlers are
// added and removed by identity (engine::Delegate), run in the order added, and a handler whose
// owner died is skipped. Unlike an engine event, a failing handler stops the raise and its failure
// reaches the raiser, which reports it in the kit's own words. Main thread only.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/delegate.hpp"

namespace YorvoKitInternal {

template <class... Args>
class QVEvent {
 public:
  using Handler = engine::Delegate<void(Args...)>;

  QVEvent() = default;
  // A copy of a configuration carries no listeners.
  QVEvent(const QVEvent&) {}
  QVEvent& operator=(const QVEvent&) { return *this; }

  void Add(Handler handler) {
    if (!handler) return;
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    next->push_back(std::move(handler));
    list_ = std::move(next);
  }
  bool Remove(const Handler& handler) {
    if (!list_) return false;
    auto it = std::find(list_->rbegin(), list_->rend(), handler);
    if (it == list_->rend()) return false;
    auto next = std::make_shared<List>(*list_);
    next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
    list_ = next->empty() ? nullptr : std::move(next);
    return true;
  }
  QVEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  QVEvent& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }

  // True when a live handler is attached.
  bool HasListeners() const {
    return list_ && std::any_of(list_->begin(), list_->end(), [](const Handler& h) { return h.IsAlive(); });
  }
  explicit operator bool() const { return HasListeners(); }

  // Runs the handlers; the first failure propagates and the rest do not run.
  void Invoke(Args... args) const {
    auto snapshot = list_;
    if (!snapshot) return;
    for (const Handler& h : *snapshot) {
      if (h.IsAlive()) h(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  using List = std::vector<Handler>;
  std::shared_ptr<const List> list_;
};

}  // namespace YorvoKitInternal
