#pragma once
// A callable with an identity, so that it can be removed from an event again: a member function bound
// to an object (equal to any other binding of the same object and method), a plain function (equal by
// address), or a lambda (equal only to copies of the same delegate). A delegate may be bound to an
// owner's handle; once the owner is dead the delegate is dead too and events drop it silently.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/object.hpp"

namespace engine {

namespace detail {
inline std::uint64_t NextDelegateId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}

  // A plain function: equal to other delegates of the same function.
  Delegate(R (*fn)(Args...)) : fn_(fn) {
    if (fn) {
      kind_ = Kind::Function;
      std::memcpy(key_.data(), &fn, sizeof fn);
    }
  }

  // Any other callable: equal only to copies of this delegate.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                              !std::is_same_v<std::decay_t<F>, R (*)(Args...)> &&
                                              !std::is_function_v<std::remove_reference_t<F>> &&
                                              std::is_invocable_r_v<R, F&, Args...>>>
  Delegate(F&& f) : fn_(std::forward<F>(f)), kind_(Kind::Lambda), id_(detail::NextDelegateId()) {}

  // obj->method, dispatched virtually when the method is virtual. When T is an engine object the
  // delegate dies with it.
  template <class T, class M>
  static Delegate Bind(T* obj, M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    static_assert(sizeof(M) <= sizeof(KeyBytes));
    Delegate d;
    d.fn_ = [obj, method](Args... args) -> R { return (obj->*method)(std::forward<Args>(args)...); };
    d.kind_ = Kind::Member;
    d.target_ = static_cast<const void*>(obj);
    std::memcpy(d.key_.data(), &method, sizeof method);
    if constexpr (std::is_base_of_v<Object, T>) d.owner_ = obj->Token();
    return d;
  }

  // This delegate, dying with `owner`.
  Delegate BoundTo(const Object* owner) const {
    Delegate d = *this;
    d.owner_ = owner ? owner->Token() : nullptr;
    return d;
  }

  // Non-empty and, when bound to an owner, the owner alive.
  bool IsAlive() const { return static_cast<bool>(fn_) && (!owner_ || owner_->alive); }
  explicit operator bool() const { return static_cast<bool>(fn_); }

  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }

  bool operator==(const Delegate& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
      case Kind::Empty: return true;
      case Kind::Function: return key_ == o.key_;
      case Kind::Member: return target_ == o.target_ && key_ == o.key_;
      case Kind::Lambda: return id_ == o.id_;
    }
    return false;
  }
  bool operator!=(const Delegate& o) const { return !(*this == o); }

 private:
  enum class Kind : std::uint8_t { Empty, Function, Member, Lambda };
  using KeyBytes = std::array<unsigned char, 32>;

  std::function<R(Args...)> fn_;
  Kind kind_ = Kind::Empty;
  const void* target_ = nullptr;
  KeyBytes key_{};
  std::uint64_t id_ = 0;
  std::shared_ptr<LifeToken> owner_;
};

// Shorthands matching how callbacks are written in the game's code.
using Action = std::function<void()>;
template <class... T>
using ActionOf = std::function<void(T...)>;
template <class... T>
using Func = std::function<T...>;

}  // namespace engine
