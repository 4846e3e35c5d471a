#pragma once
// Which float properties a clip can animate: (component type name, property name) -> how to find the
// component on an object and how to write the value. Transform ("localPosition.x|y|z",
// "localScale.x|y|z", "localEulerAngles.x|y|z") and the object's own "active" flag (type
// "GameObject", on when the value is above 0.5) are built in; the render layer and the UI toolkit
// register their colour and alpha properties. Process-wide, main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/game_object.hpp"

namespace engine {


class AnimPropertyRegistry {
 public:
  // The thing to animate on an object (a component, or the object itself), or nullptr.
  using Resolve = std::function<Object*(GameObject&)>;
  using Setter = std::function<void(Object&, float)>;
  struct Property {
    Resolve resolve;
    Setter set;
  };

  // Registers (or replaces) a property.
  static void Register(std::string_view type, std::string_view property, Resolve resolve, Setter set);
  // The usual form: the first component of type C on the object, and a setter on it.
  template <class C, class Set>
  static void RegisterComponent(std::string_view type, std::string_view property, Set set) {
    Register(
        type, property, [](GameObject& go) -> Object* { return go.GetComponent<C>(); },
        [set](Object& o, float v) { set(static_cast<C&>(o), v); });
  }
  static const Property* Find(std::string_view type, std::string_view property);
  // Back to the built-in properties only (tests).
  static void Reset();
};

}  // namespace engine
