#pragma once
// Something that takes its dependencies from a dependency-injection container: a component of a scene
// (injected when its scene loads, before it wakes), a component of a template copy that a container
// made, or a plain object that a container made. Inject is the explicit declaration of what the type
// needs: it resolves each dependency from the container (and may finish its set-up there).

namespace engine {

class DiContainer;

class Injectable {
 public:
  virtual ~Injectable() = default;
  // May throw InjectionError (Resolve of something that is not bound); the caller logs it.
  virtual void Inject(DiContainer& container) = 0;
};

}  // namespace engine
