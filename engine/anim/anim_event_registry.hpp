#pragma once
// The handlers that clip events call, by name: a component type registers a member (or a callable
// taking the component and the event) under a name, and an event of that name calls it on every
// component of the animated object that is of that type. Process-wide, main thread only.

#include <functional>
#include <typeindex>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/anim/animation_clip.hpp"

namespace engine {

class Component;
class GameObject;

class AnimEventRegistry {
 public:
  // Calls the handler when the component is of the registered type; false when it is not.
  using Handler = std::function<bool(Component&, const AnimationEvent&)>;

  // `handler` is a member of C without arguments, or a callable (C&, const AnimationEvent&). A second
  // registration of the same name for the same type replaces the first (type registration runs again
  // whenever a game or a test sets up its types).
  template <class C, class F>
  static void Register(std::string_view name, F handler) {
    AddHandler(name, typeid(C), [handler](Component& c, const AnimationEvent& e) -> bool {
      auto* target = dynamic_cast<C*>(&c);
      if (!target) return false;
      if constexpr (std::is_member_function_pointer_v<F>) {
        (target->*handler)();
      } else {
        handler(*target, e);
      }
      return true;
    });
  }

  // Runs the event on the components of `object` (each inside the exception boundary). Returns how
  // many handlers ran.
  static int Dispatch(GameObject& object, const AnimationEvent& event);
  // Forgets every handler (tests).
  static void Reset();

 private:
  static void AddHandler(std::string_view name, std::type_index type, Handler handler);
};

}  // namespace engine
