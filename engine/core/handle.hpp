#pragma once
// A weak handle to a game object or component: it knows whether its target is alive. Everything that
// may outlive its target (routines, tasks, tweens, event handlers, callbacks, selections) holds one of
// these instead of a raw pointer. Main thread only (the handle may be copied anywhere, but only the
// main thread may ask whether it is alive).

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/core/object.hpp"

namespace engine {

// Thrown (in builds without assertions) when a dead or empty handle is dereferenced; the engine's
// exception boundaries log it and go on.
class DeadHandleError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace detail {
// Logs the access; then fails the assertion in debug builds, or throws DeadHandleError.
[[noreturn]] void DeadHandleAccess();
}  // namespace detail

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
  // The target, which must be alive: dereferencing a dead or empty handle is a programming error,
  // an assertion in debug builds and a logged DeadHandleError in release builds (never a wild
  // pointer). Ask IsAlive() or Get() first where the target may have gone.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  void Reset() {
    target_ = nullptr;
    token_.reset();
  }

  // The pointer as it was set, alive or not: for identity comparisons only.
  T* Raw() const { return target_; }
  const std::shared_ptr<LifeToken>& TokenPtr() const { return token_; }

  // Equality is identity of the target: two handles are equal when they were made for the same
  // object (whatever the handle's type, alive or not), and two empty handles are equal. A dead
  // target stays itself: a new object made at its address is another target. Liveness is asked
  // with IsAlive() or `if (handle)`, never with ==, so comparing with nullptr is not offered.
  template <class U>
  bool operator==(const Handle<U>& o) const {
    return token_ == o.TokenPtr();
  }
  bool operator==(std::nullptr_t) const = delete;

 private:
  T* Checked() const {
    if (!IsAlive()) detail::DeadHandleAccess();
    return target_;
  }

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
  std::size_t operator()(const engine::Handle<T>& h) const noexcept {
    return std::hash<const void*>()(h.TokenPtr().get());
  }
};
