#pragma once
// The settings of a particle system, grouped as the effect designer thinks of them: the main
// settings, emission, the emission shape, colour and size over a particle's life, and collisions.
// Plain serialisable records, held by ParticleSystem.

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/color.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

class Random;

enum class ParticleStopAction { None, Disable, Destroy, Callback };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Point, Box, SpriteRenderer };

template <>
struct EnumTraits<ParticleStopAction> {
  static EnumNames Names() { return {{0, "None"}, {1, "Disable"}, {2, "Destroy"}, {3, "Callback"}}; }
};
template <>
struct EnumTraits<ParticleSimulationSpace> {
  static EnumNames Names() { return {{0, "Local"}, {1, "World"}}; }
};
template <>
struct EnumTraits<ParticleShapeType> {
  static EnumNames Names() { return {{0, "Point"}, {1, "Box"}, {2, "SpriteRenderer"}}; }
};

// A value drawn at random between two constants for each particle (equal constants: a constant).
struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;
  ParticleRange() = default;
  ParticleRange(float v) : min(v), max(v) {}
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
  float Draw(Random& random) const;
  void VisitFields(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
  }
};

struct ParticleMainModule {
  float duration = 5.0f;  // seconds of one emission cycle
  bool loop = true;
  float startDelay = 0.0f;
  ParticleRange startLifetime{5.0f};
  ParticleRange startSpeed{5.0f};   // units per second
  ParticleRange startSize{1.0f};    // the particle sprite's width in world units
  ParticleRange startRotation{0.0f};  // degrees about the view axis
  Color startColor = Color::White();
  float gravityModifier = 0.0f;  // multiples of 9.81 units/s^2, pulling towards world -y
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  bool playOnAwake = true;
  ParticleStopAction stopAction = ParticleStopAction::None;

  void VisitFields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("startDelay", startDelay);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startRotation", startRotation);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("simulationSpace", simulationSpace);
    v.Field("simulationSpeed", simulationSpeed);
    v.Field("useUnscaledTime", useUnscaledTime);
    v.Field("maxParticles", maxParticles);
    v.Field("playOnAwake", playOnAwake);
    v.Field("stopAction", stopAction);
  }
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
  void VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
  }
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
  void VisitFields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
  }
};

// Where particles are born and which way they go: from the system's origin, from a box around it, or
// from the visible area of a sprite renderer's sprite. They start moving along the system's local +y,
// turned by a random angle within `arc` degrees (360: any direction in the x-y plane).
struct ParticleShapeModule {
  bool enabled = true;
  ParticleShapeType type = ParticleShapeType::Point;
  Vector3 boxSize{1.0f, 1.0f, 0.0f};
  float arc = 360.0f;
  Handle<SpriteRenderer> spriteRenderer;
  void VisitFields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("type", type);
    v.Field("boxSize", boxSize);
    v.Field("arc", arc);
    v.Field("spriteRenderer", spriteRenderer);
  }
};

struct ParticleColorKey {
  float time = 0.0f;  // 0 at birth, 1 at death
  Color color = Color::White();
  void VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("color", color);
  }
};

// Multiplies the start colour by a gradient over the particle's life (linear between keys, held
// before the first and after the last).
struct ParticleColorOverLifetime {
  bool enabled = false;
  std::vector<ParticleColorKey> keys{{0.0f, Color::White()}, {1.0f, Color::White()}};
  Color Evaluate(float t) const;
  void VisitFields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("keys", keys);
  }
};

// Multiplies the start size from `start` at birth to `end` at death (linearly).
struct ParticleSizeOverLifetime {
  bool enabled = false;
  float start = 1.0f;
  float end = 1.0f;
  void VisitFields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("start", start);
    v.Field("end", end);
  }
};

// Particles that collide (through the world's ParticleCollisionWorld: the physics layer's box
// colliders) bounce off with their speed scaled by `bounce` and lose `lifetimeLoss` of their lifetime;
// the system's object hears of each contact (ParticleCollisionReceiver).
struct ParticleCollisionModule {
  bool enabled = false;
  float bounce = 0.5f;
  float lifetimeLoss = 0.0f;  // 0..1 of the lifetime
  int collidesWith = -1;      // layer mask
  void VisitFields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("bounce", bounce);
    v.Field("lifetimeLoss", lifetimeLoss);
    v.Field("collidesWith", collidesWith);
  }
};

}  // namespace engine
