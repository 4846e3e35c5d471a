/*
 * Flies the live particles of a particle system to an end point and pays a reward out in parts as
 * they land. MoveItemLerp starts the system, notes the debt in m_unpaid and starts the routine
 * MoveItemByLerp, which waits, takes the particles into m_particles, moves them there frame by
 * frame and writes them back. Payments go through Pay, which lowers m_unpaid each time, so
 * StopEffects can settle the rest of an interrupted flight in one call.
 */
#include "framework/effects/collect_effect/collect_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/math/mathf.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace Quelvar::Core::Effects::CollectEffect {

CollectEffect::CollectEffect()
    : m_curvePosition(engine::KeyframeCurve::Linear(0, 0, 1, 1)), m_curveSize(engine::KeyframeCurve::Linear(0, 0, 1, 1)) {}

void CollectEffect::VisitFields(engine::FieldVisitor& v) {
  v.Field("m_endPointFlying", m_endPointFlying);
  v.Field("m_delayFlying", m_delayFlying);
  v.Field("m_speedMove", m_speedMove);
  v.Field("m_endSize", m_endSize);
  v.Field("m_endRotation", m_endRotation);
  v.Field("m_delayOnComplete", m_delayOnComplete);
  v.Field("m_curvePosition", m_curvePosition);
  v.Field("m_curveSize", m_curveSize);
}

// Looked up again whenever the handle is empty; callers check the result for null.
engine::ParticleSystem* CollectEffect::CurrencyParticle() {
  if (!m_currencyParticle) m_currencyParticle = engine::Handle<engine::ParticleSystem>(GetGameObject().GetComponent<engine::ParticleSystem>());
  return m_currencyParticle.Get();
}

engine::Camera* CollectEffect::MainCamera() {
  if (!m_camera) m_camera = engine::Handle<engine::Camera>(engine::Camera::Main());
  return m_camera.Get();
}

void CollectEffect::MoveItemLerp(int reward, engine::Transform* endPoint, std::function<void()> onComplete,
                                 std::function<void()> onFirstCompleted, std::function<void(int)> onReturnPartItem) {
  // A given end point stays set, so a later call with null flies to it again.
  if (endPoint) m_endPointFlying = engine::Handle<engine::Transform>(endPoint);
  if (engine::ParticleSystem* system = CurrencyParticle()) system->Play(true);
  // The old routine has to end before the handler and m_unpaid are replaced, or it would go on
  // paying into the new flight's debt.
  if (m_corEffects.IsRunning()) StopRoutine(m_corEffects);
  m_onReturnPartItem = std::move(onReturnPartItem);
  m_unpaid = reward;
  m_corEffects = StartRoutine(MoveItemByLerp(reward, std::move(onComplete), std::move(onFirstCompleted)));
}

void CollectEffect::Pay(int amount) {
  // The debt drops before the handler runs, so a handler that calls StopEffects is not paid this
  // amount a second time.
  m_unpaid -= amount;
  if (m_onReturnPartItem) engine::Guard("collect effect payment", [&] { m_onReturnPartItem(amount); });
}

void CollectEffect::StopEffects() {
  if (engine::ParticleSystem* system = CurrencyParticle()) {
    system->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  }
  if (m_corEffects.IsRunning()) {
    StopRoutine(m_corEffects);
    m_corEffects = {};
    // With a reward of 10 and 4 particles of which two have landed, 4 is paid and the remaining 6
    // goes out here. The routine handle is cleared first, so a nested StopEffects finds nothing
    // running.
    if (m_unpaid != 0) Pay(m_unpaid);
  }
  m_isPlaying = false;
}

engine::Routine CollectEffect::MoveItemByLerp(int reward, std::function<void()> onComplete,
                                              std::function<void()> onFirstCompleted) {
  m_isPlaying = true;
  co_await engine::WaitForSeconds(m_delayFlying);

  engine::ParticleSystem* system = CurrencyParticle();
  m_particles = system ? system->Particles() : std::vector<engine::Particle>();
  if (system) {
    m_particles.reserve(static_cast<std::size_t>(std::max(0, system->main.maxParticles)));
    // The flight places its particles itself: they are drawn as plain quads, never stretched along a
    // velocity.
    system->velocityScale = 0.0f;
  }
  const int n = static_cast<int>(m_particles.size());
  // Whole division leaves a rest: 10 over 4 particles gives parts of 2 and a remainder of 2, while
  // 3 over 5 gives parts of 0 and a remainder of 3. The handler must therefore accept 0.
  const int remainder = n > 0 ? reward % n : 0;
  const int part = n > 0 ? reward / n : 0;
  engine::Random& random = engine::Random::Shared();
  const engine::Vector3 endAt = m_endPointFlying ? m_endPointFlying->Position() : GetTransform().Position();
  std::vector<engine::Vector3> start(static_cast<std::size_t>(n));
  std::vector<float> way(static_cast<std::size_t>(n));
  std::vector<float> share(static_cast<std::size_t>(n), 0.0f);
  std::vector<bool> arrived(static_cast<std::size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    start[k] = m_particles[k].position;
    // The random factor gives particles at equal distance different speeds, and the floor keeps
    // the division by way[k] below from hitting zero. A distance of 10 with factor 0.8 gives 8; at
    // speed 2 the share then reaches 0.9 after 3.6 seconds.
    way[k] = std::max(1e-4f, engine::Vector3::Distance(start[k], endAt) * random.Range(0.6f, 1.0f));
  }
  const float startSize = n > 0 ? m_particles.front().size : 0.0f;
  int arrivedCount = 0;

  while (arrivedCount < n) {
    engine::Vector3 target = m_endPointFlying ? m_endPointFlying->Position() : endAt;
    if (engine::Camera* camera = MainCamera()) target = camera->ViewportToWorldPoint(camera->WorldToViewportPoint(target));
    const float dt = engine::Time::DeltaTime();
    for (int i = 0; i < n; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      engine::Particle& p = m_particles[k];
      // The share is tested before it grows, so a particle that crosses 0.9 is still drawn once at
      // its new place and counts as arrived on the next pass. m_speedMove must be above zero, or
      // the loop never ends.
      if (share[k] < 0.9f) {
        share[k] += dt * m_speedMove / way[k];
        p.velocity = engine::Vector3();
        const float along = engine::Mathf::Clamp01(m_curvePosition.Evaluate(share[k]));
        p.position = engine::Vector3::LerpUnclamped(start[k], target, along);
        const float sized = engine::Mathf::Clamp01(m_curveSize.Evaluate(share[k]));
        p.size = startSize + (m_endSize - startSize) * sized;
        const float maxTurn = m_curvePosition.Evaluate(share[k]) * dt;
        const float delta = m_endRotation - p.rotation;
        // The absolute value keeps the lower bound at or below the upper one, as std::clamp
        // requires, even where the curve goes negative.
        p.rotation += std::clamp(delta, -std::fabs(maxTurn), std::fabs(maxTurn));
      } else {
        // Repeated on every pass, because the whole array is written back each frame; arrived[k]
        // limits the payment to one.
        p.age = p.lifetime;  // no lifetime left
        if (!arrived[k]) {
          arrived[k] = true;
          ++arrivedCount;
          Pay(part);
          if (arrivedCount == 1 && onFirstCompleted) engine::Guard("collect effect first arrival", onFirstCompleted);
        }
      }
    }
    if (system) system->SetParticles(m_particles);
    // No wait follows the last arrival, so the remainder is paid in the same frame.
    if (arrivedCount < n) co_await engine::WaitForEndOfFrame();
  }
  Pay(remainder);
  if (system) system->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  co_await engine::WaitForSeconds(m_delayOnComplete);
  if (onComplete) engine::Guard("collect effect completion", onComplete);
  m_isPlaying = false;
  m_corEffects = {};
}

}  // namespace Quelvar::Core::Effects::CollectEffect
