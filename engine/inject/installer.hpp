#pragma once
// Base of the components that add bindings to a dependency-injection container: those on the project
// context template fill the project container, those in a scene fill that scene's container. Their
// serialised fields (templates, say) come from the file like any component's.

#include "engine/core/component.hpp"

namespace engine {

class DiContainer;

class Installer : public Component {
 public:
  // Called once, when the context is built, before the eager bindings are made and anything is
  // injected.
  virtual void InstallBindings(DiContainer& container) = 0;
};

}  // namespace engine
