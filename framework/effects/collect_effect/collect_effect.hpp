#pragma once
// Draws the live particles of its particle system to an end point along curves and pays a reward out
// in parts as they arrive: each of n particles pays reward / n (whole part) when it arrives, and the
// remainder follows the last. Stopping mid-flight pays what is still unpaid at once, with no
// completion. A scene component beside the particle system; the flight routine runs on it.

#include <functional>
#include <vector>

#include "engine/anim/keyframe_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/particle_system.hpp"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Quelvar::Core::Effects::CollectEffect {

class CollectEffect : public engine::Component {
 public:
  CollectEffect();

  bool IsPlaying() const { return m_isPlaying; }
  engine::ParticleSystem* CurrencyParticle();
  engine::Camera* MainCamera();

  // Starts the system and the flight; `endPoint` given: it replaces the configured end point.
  void MoveItemLerp(int reward, engine::Transform* endPoint, std::function<void()> onComplete,
                    std::function<void()> onFirstCompleted, std::function<void(int)> onReturnPartItem);
  // Stops emission and clears the particles, ends the flight, pays what is unpaid in one part and
  // clears IsPlaying; onComplete is not called.
  void StopEffects();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::Transform> m_endPointFlying;
  float m_delayFlying = 0.3f;
  float m_speedMove = 1.0f;
  float m_endSize = 0.0f;
  float m_endRotation = 0.0f;
  float m_delayOnComplete = 0.0f;
  engine::KeyframeCurve m_curvePosition;
  engine::KeyframeCurve m_curveSize;

 private:
  engine::Routine MoveItemByLerp(int reward, std::function<void()> onComplete, std::function<void()> onFirstCompleted);
  void Pay(int amount);

  std::vector<engine::Particle> m_particles;
  engine::Handle<engine::Camera> m_camera;
  engine::RoutineHandle m_corEffects;
  engine::Handle<engine::ParticleSystem> m_currencyParticle;
  bool m_isPlaying = false;
  // What the running flight still owes, and to whom.
  int m_unpaid = 0;
  std::function<void(int)> m_onReturnPartItem;
};

}  // namespace Quelvar::Core::Effects::CollectEffect
