/*
 * Connects a component to its owning object, the world and the scheduler. Changing the enabled
 * flag moves an awake component into or out of the world's live set, and only a live one may start
 * routines. The base update methods record that a phase has no override.
 */
#include "engine/core/component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World& Component::GetWorld() const { return owner_->GetWorld(); }
const std::string& Component::Name() const { return owner_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or after destruction, only the flag is stored and the world is not told.
  if (!IsAlive() || !awake_) return;
  World& world = owner_->GetWorld();
  if (enabled && owner_->ActiveInHierarchy() && !owner_->IsDestroyed()) world.MakeLive(*this);
  else if (!enabled) world.MakeNotLive(*this);
}

bool Component::IsActiveAndEnabled() const {
  return IsAlive() && enabled_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsAlive() || !live_) {
    Log::Error("Routine could not be started because the component '" + Name() + "' is inactive or destroyed");
    return {};
  }
  return owner_->GetWorld().GetScheduler().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  // Without an owner there is no scheduler to reach, so stopping does nothing.
  if (owner_) owner_->GetWorld().GetScheduler().StopRoutine(handle);
}

void Component::StopAllRoutines() {
  if (owner_) owner_->GetWorld().GetScheduler().StopAllRoutines(this);
}

CancellationToken Component::DestroyCancellationToken() {
  if (!destroySource_) {
    destroySource_ = std::make_unique<CancellationTokenSource>();
    // A token first requested after destruction comes back already cancelled, so its user does not
    // wait for a signal that has passed.
    if (!IsAlive()) destroySource_->Cancel();
  }
  return destroySource_->Token();
}

void Component::VisitFields(FieldVisitor& /*visitor*/) {}

// OR sets this phase's bit and keeps those of the other phases.
void Component::FixedUpdate() { emptyPhases_ |= 1u << World::kFixedUpdatePhase; }
void Component::Update() { emptyPhases_ |= 1u << World::kUpdatePhase; }
void Component::LateUpdate() { emptyPhases_ |= 1u << World::kLateUpdatePhase; }

}  // namespace engine
