#pragma once
// A weak handle to a game object or component: it knows whether its target is alive. Everything that
// may outlive its target (routines, tasks, tweens, event handlers, callbacks, selections) holds one of
// these instead of a raw pointer. Main thread only (the handle may be copied anywhere, but only the
// main thread may ask whether it is alive).

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/object.hpp"

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target_(target), token_(target ? target->Token() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : target_(other.Raw()), token_(other.TokenPtr()) {}

  bool IsAlive() const { return token_ && token_->alive; }
  explicit operator bool() const { return IsAlive(); }
  // The target while it is alive, else nullptr.
  T* Get() const { return IsAlive() ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() {
    target_ = nullptr;
    token_.reset();
  }

  // The pointer as it was set, alive or not: for identity comparisons only.
  T* Raw() const { return target_; }
  const std::shared_ptr<LifeToken>& TokenPtr() const { return token_; }

  template <class U>
  bool operator==(const Handle<U>& o) const {
    return static_cast<const void*>(target_) == static_cast<const void*>(o.Raw());
  }
  bool operator==(std::nullptr_t) const { return !IsAlive(); }

 private:
  T* target_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

// The handle of a target as its dynamic type U, or an empty handle.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
  return Handle<U>(dynamic_cast<U*>(h.Get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
  std::size_t operator()(const engine::Handle<T>& h) const noexcept { return std::hash<const void*>()(h.Raw()); }
};
