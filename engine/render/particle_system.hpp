#pragma once
// A particle system: emits particles (from a point, a box or a sprite renderer's sprite), moves them
// under their speed and gravity, fades and sizes them over their life, and draws them as sprites in
// world space with its own sorting layer and order. Simulated once per frame (after LateUpdate
// components of the frame, in its own LateUpdate) while its object is active.
//
// States: playing (from Play; it stays playing while emission has stopped but particles live) and
// stopped. A playing system that has stopped emitting and has no particle left stops by itself and
// then runs its stop action (nothing, deactivate the object, destroy the object, or raise Stopped).
// With a velocity scale above 0 a moving particle is drawn stretched along its velocity.

#include <memory>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math/color.hpp"
#include "engine/render/particle_modules.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer;

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  float rotation = 0.0f;
  Color color = Color::White();
};

enum class ParticleStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Renderer {
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleColorOverLifetime colorOverLifetime;
  ParticleSizeOverLifetime sizeOverLifetime;
  ParticleCollisionModule collision;
  // How the renderer stretches moving particles: a particle's quad is turned to its velocity in the
  // x-y plane and lengthened along it by |velocity| x velocityScale world units (its rotation is then
  // not used). 0, the default, draws every particle as a plain quad; a negative value counts as 0.
  float velocityScale = 0.0f;

  // Starts (or restarts a stopped system from the beginning of its cycle); no effect while playing.
  // With children, the systems on descendant objects too.
  void Play(bool withChildren = true);
  // Stops emitting; with StopEmittingAndClear the particles go at once, else they live out their life.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every particle (emission goes on if it was on).
  void Clear(bool withChildren = true);
  // Emits `count` particles now, whatever the emission settings.
  void Emit(int count);

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  bool IsStopped() const { return !playing_; }
  // Playing or holding particles (itself, or with children any descendant system).
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current emission cycle (0 during the start delay).
  float Time() const { return time_; }

  // The live particles (positions in the simulation space); SetParticles replaces them, leaving out
  // those whose age has reached their lifetime (a remaining lifetime of 0 ends a particle). A
  // particle's `size` is its start size (the size over lifetime scales it when drawn).
  const std::vector<Particle>& Particles() const { return particles_; }
  void SetParticles(std::vector<Particle> particles);
  // A particle's position in world space.
  Vector3 WorldPosition(const Particle& p) const;
  // A particle's velocity in world space.
  Vector3 WorldVelocity(const Particle& p) const;

  // Emits from the visible area of this renderer's sprite (the shape's type becomes SpriteRenderer).
  void SetShapeSpriteRenderer(SpriteRenderer* renderer);

  // The picture each particle shows (tinted by its colour); a soft white dot when none is set.
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  // Raised when the system stops by itself with the Callback stop action.
  Event<ParticleSystem*> Stopped;

  // Advances the simulation by `seconds` (the frame does this with its own delta time).
  void Simulate(float seconds);

  Bounds GetBounds() const override;
  void Draw(const RenderContext& context) override;
  bool RecordsQuads() const override { return true; }

  // Serialised: the renderer's fields, "sprite", "velocityScale", then the modules "main", "emission", "shape",
  // "colorOverLifetime", "sizeOverLifetime", "collision".
  void VisitFields(FieldVisitor& v) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void EmitOne();
  void StepParticles(float dt);
  void StopNow();
  std::vector<ParticleSystem*> Family(bool withChildren) const;

  std::shared_ptr<Sprite> sprite_;
  std::vector<Particle> particles_;
  std::vector<bool> burstFired_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;             // seconds into the current emission cycle
  float delayLeft_ = 0.0f;        // start delay still to wait
  float emitAccumulator_ = 0.0f;  // fractional particles owed by the rate
};

}  // namespace engine
