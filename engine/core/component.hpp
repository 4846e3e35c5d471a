#pragma once
// Base of every component: behaviour attached to a game object, which owns it. The engine calls the
// life-cycle operations below in the order documented in engine/core/README.md; each call runs inside
// the exception boundary. Override only what the component needs.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/cancellation.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class World;
class FieldVisitor;  // engine/core/field_visitor.hpp

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  // The owning object's name.
  const std::string& Name() const;

  // A disabled component receives no updates; its routines stop. Awake still runs when its object
  // becomes active.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component. Its first step runs at once, inside this call. It stops
  // when the component is disabled or destroyed. Starting on an inactive component logs an error and
  // returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // A token cancelled when this component (or its object) is destroyed.
  CancellationToken DestroyCancellationToken();

  // Declares the serialised fields once; the same declaration loads, saves and clones the component.
  virtual void VisitFields(FieldVisitor& visitor);

 protected:
  // Once, when the object is first active in the hierarchy (even if the component is disabled).
  virtual void Awake() {}
  // Each time the component becomes active and enabled.
  virtual void OnEnable() {}
  // Once, before the first Update after the component is active and enabled.
  virtual void Start() {}
  // The three update phases are called only on components that override them. Their versions here
  // do nothing but tell the world that the component has no such phase, so that it is not called
  // again: an override does its own work and never calls these.
  // Each fixed step while active and enabled (none while the fixed step or the time scale is 0).
  virtual void FixedUpdate();
  // Each frame while active and enabled.
  virtual void Update();
  // Each frame after routines and tasks, while active and enabled.
  virtual void LateUpdate();
  // Each time it stops being active and enabled (also just before it is destroyed).
  virtual void OnDisable() {}
  // Once at the end of the frame in which it was destroyed, if it was ever awake; its object's
  // children still exist then.
  virtual void OnDestroy() {}
  // Sent to every component of the loaded scenes, active or not.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;
  friend class Scheduler;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool live_ = false;          // OnEnable delivered and registered for updates
  bool pendingStart_ = false;  // queued for Start
  // Per update phase (fixed update, update, late update): its place in the world's list of that
  // phase while live, and whether the phase was found not overridden.
  int phaseIndex_[3] = {-1, -1, -1};
  std::uint8_t emptyPhases_ = 0;
  int routineCount_ = 0;
  std::unique_ptr<CancellationTokenSource> destroySource_;
};

}  // namespace engine

#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace engine
