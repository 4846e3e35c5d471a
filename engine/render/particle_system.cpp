/*
 * Runs a particle effect from birth to drawing. LateUpdate passes the frame's scaled time to
 * Simulate, which first ages and moves the living particles, then emits new ones by rate and
 * bursts, and last checks whether the system has run out. Play and Stop only set the state that
 * Simulate reads, though Stop ends the system at once if no particle is left. Positions and
 * velocities are stored in the simulation space, so drawing, bounds and collision convert them to
 * world space first. StopNow is the one place where the stop action runs.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/particle_collision.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// A soft round dot, the look of a particle without a sprite of its own.
const std::shared_ptr<Sprite>& DefaultParticleSprite() {
  static const std::shared_ptr<Sprite> dot = [] {
    constexpr int n = 32;
    RgbaImage image(n, n);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Maps pixel centres to -1..1: column 0 gives -0.96875 and column 31 gives 0.96875, so the
        // dot is symmetrical.
        float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = Mathf::Clamp01(1.0f - d);
        std::uint8_t* p = image.At(x, y);
        p[0] = p[1] = p[2] = 255;
        // Smooths the linear falloff so that it flattens at the centre and at the rim; halfway
        // out, a = 0.5 stays 0.5.
        p[3] = static_cast<std::uint8_t>(pixel::ToByte(a * a * (3.0f - 2.0f * a)));
      }
    }
    // 32 pixels at 32 pixels per unit make the dot one unit wide.
    return std::make_shared<Sprite>(std::make_shared<Texture>(std::move(image)), Rect(0, 0, n, n),
                                    Vector2{0.5f, 0.5f}, static_cast<float>(n));
  }();
  return dot;
}

}  // namespace

// Equal limits return without using up a random number; limits given in the wrong order are
// swapped.
float ParticleRange::Draw(Random& random) const { return min == max ? min : random.Range(std::min(min, max), std::max(min, max)); }

// Keys must be in ascending time, because the search stops at the first one at or after t. With
// keys at 0 and 1, t = 0.25 blends a quarter of the way. Two keys at the same time make a hard
// step. When disabled or empty, white leaves the start colour unchanged in Draw.
Color ParticleColorOverLifetime::Evaluate(float t) const {
  if (!enabled || keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      float span = b.time - a.time;
      return Color::Lerp(a.color, b.color, span > 0.0f ? (t - a.time) / span : 1.0f);
    }
  }
  return keys.back().color;
}

// ---- control ----

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  // The cast lets the const IsAlive share this list with Play and Stop, which change the systems
  // in it.
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  return GetGameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) {
    // A system that has stopped emitting but still has particles passes this test and starts a new
    // cycle.
    if (s->playing_ && s->emitting_) continue;
    // A new cycle begins; particles of an earlier one that still live stay.
    s->time_ = 0.0f;
    s->delayLeft_ = std::max(0.0f, s->main.startDelay);
    s->emitAccumulator_ = 0.0f;
    s->burstFired_.assign(s->emission.bursts.size(), false);
    s->playing_ = true;
    s->emitting_ = true;
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* s : Family(withChildren)) {
    s->emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s->particles_.clear();
    // Only a playing system may end here, so stopping it a second time does not repeat the stop
    // action. If particles remain, Simulate ends the system once the last one is gone.
    if (s->playing_ && s->particles_.empty()) s->StopNow();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  // The state is left alone; a playing system that no longer emits will end in its next Simulate.
  for (ParticleSystem* s : Family(withChildren)) s->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (ParticleSystem* s : Family(withChildren)) {
    if (s->playing_ || !s->particles_.empty()) return true;
  }
  return false;
}

void ParticleSystem::StopNow() {
  // The flags are cleared before the action runs, so a Stopped handler may call Play and the
  // restart holds.
  playing_ = false;
  emitting_ = false;
  switch (main.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      GetGameObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      GetWorld().Destroy(&GetGameObject());
      break;
    case ParticleStopAction::Callback:
      Stopped.Invoke(this);
      break;
  }
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
  particles_ = std::move(particles);
  // A particle whose remaining lifetime was set to 0 (its age at its lifetime) is over: gone now, not
  // drawn once more before the next step.
  std::erase_if(particles_, [](const Particle& p) { return !(p.age < p.lifetime); });
  // A negative maximum counts as 0. Beyond the maximum, the particles at the front of the list are
  // kept.
  int cap = std::max(0, main.maxParticles);
  if (static_cast<int>(particles_.size()) > cap) particles_.resize(static_cast<std::size_t>(cap));
}

void ParticleSystem::SetShapeSpriteRenderer(SpriteRenderer* renderer) {
  shape.type = ParticleShapeType::SpriteRenderer;
  shape.spriteRenderer = Handle<SpriteRenderer>(renderer);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  // World-space particles stay where they are when the object moves; local ones are carried along
  // with it.
  if (main.simulationSpace == ParticleSimulationSpace::World) return p.position;
  return GetTransform().TransformPoint(p.position);
}

Vector3 ParticleSystem::WorldVelocity(const Particle& p) const {
  if (main.simulationSpace == ParticleSimulationSpace::World) return p.velocity;
  return GetTransform().TransformVector(p.velocity);
}

// ---- simulation ----

void ParticleSystem::Start() {
  if (main.playOnAwake && !playing_) Play(false);
}

void ParticleSystem::LateUpdate() {
  float dt = main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Simulate(dt * main.simulationSpeed);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Checked for each particle, so whatever a burst asks for beyond the maximum is dropped, not
  // emitted later.
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Random& random = GetWorld().Rng();
  Transform& t = GetTransform();
  const bool worldSpace = main.simulationSpace == ParticleSimulationSpace::World;

  // Birth position, first in the system's local space (or straight in world space for a sprite).
  Vector3 local = Vector3::Zero();
  bool haveWorld = false;
  Vector3 world;
  if (shape.enabled) {
    switch (shape.type) {
      case ParticleShapeType::Point:
        break;
      case ParticleShapeType::Box:
        local = {random.Range(-0.5f, 0.5f) * shape.boxSize.x, random.Range(-0.5f, 0.5f) * shape.boxSize.y,
                 random.Range(-0.5f, 0.5f) * shape.boxSize.z};
        break;
      case ParticleShapeType::SpriteRenderer: {
        SpriteRenderer* r = shape.spriteRenderer.Get();
        // Without a renderer or a sprite, the particle is born at the system's origin.
        if (r && r->GetSprite()) {
          Vector2 p = r->GetSprite()->RandomVisiblePoint(random);
          // A flipped sprite shows its picture mirrored, so the chosen point is mirrored too.
          if (r->FlipX()) p.x = -p.x;
          if (r->FlipY()) p.y = -p.y;
          world = r->GetTransform().TransformPoint(Vector3(p));
          haveWorld = true;
        }
        break;
      }
    }
  }
  // An arc of 90 gives angles from -45 to 45 degrees about local +y. With the shape disabled, the
  // angle is 0 and particles go straight along +y.
  float half = shape.enabled ? std::clamp(shape.arc, 0.0f, 360.0f) * 0.5f : 0.0f;
  float angle = random.Range(-half, half) * Mathf::Deg2Rad;
  Vector3 dirLocal(-std::sin(angle), std::cos(angle), 0.0f);

  Particle p;
  float speed = main.startSpeed.Draw(random);
  if (worldSpace) {
    p.position = haveWorld ? world : t.TransformPoint(local);
    // The direction is turned once, at birth, so turning the object later does not bend the path
    // of particles already flying.
    p.velocity = t.TransformDirection(dirLocal) * speed;
  } else {
    p.position = haveWorld ? t.InverseTransformPoint(world) : local;
    p.velocity = dirLocal * speed;
  }
  // The lower limit keeps the division of age by lifetime in Draw away from zero.
  p.lifetime = std::max(1e-3f, main.startLifetime.Draw(random));
  p.size = std::max(0.0f, main.startSize.Draw(random));
  p.rotation = main.startRotation.Draw(random);
  p.color = main.startColor;
  particles_.push_back(p);
}

void ParticleSystem::StepParticles(float dt) {
  const bool worldSpace = main.simulationSpace == ParticleSimulationSpace::World;
  // Gravity pulls towards world -y; in local space that is the world pull seen from the object.
  Vector3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
  // Subtracting the transformed origin removes the object's position and leaves a pure direction.
  // For an unturned, unscaled object at x = 5 with a modifier of 1, (-5, -9.81, 0) minus (-5, 0,
  // 0) gives (0, -9.81, 0).
  if (!worldSpace && main.gravityModifier != 0.0f) gravity = GetTransform().InverseTransformPoint(gravity) -
                                                             GetTransform().InverseTransformPoint(Vector3::Zero());
  ParticleCollisionWorld* colliders = collision.enabled ? &ParticleCollisionWorld::Of(GetWorld()) : nullptr;
  std::vector<ParticleCollisionReceiver*> receivers;
  if (colliders) receivers = GetGameObject().GetComponents<ParticleCollisionReceiver>();

  // Survivors are packed towards the front in their old order. keep never passes i, so no unread
  // particle is overwritten. If the third of five expires, the fourth moves to index 2 and the
  // list ends with four.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Velocity changes before position, so gravity already counts in this step's movement: from
    // rest at 9.81 and dt = 0.1, the particle falls 0.0981 units.
    p.velocity += gravity * dt;
    Vector3 next = p.position + p.velocity * dt;
    // A step of zero length travels no segment, so there is nothing to cast.
    if (colliders && dt > 0.0f) {
      Vector3 from = worldSpace ? p.position : GetTransform().TransformPoint(p.position);
      Vector3 to = worldSpace ? next : GetTransform().TransformPoint(next);
      std::optional<ParticleContact> hit = colliders->Cast(from, to, collision.collidesWith);
      if (hit) {
        // Reflect off the surface, keep the particle just outside it.
        Vector3 n = hit->normal;
        Vector3 v = worldSpace ? p.velocity : GetTransform().TransformVector(p.velocity);
        // Reverses the part of the velocity along the normal, then scales the whole. (3, -4, 0) on
        // a floor with normal (0, 1, 0) becomes (3, 4, 0), and with a bounce of 0.5, (1.5, 2, 0).
        v = (v - n * (2.0f * Vector3::Dot(v, n))) * collision.bounce;
        // The small offset keeps the next cast from starting on the surface itself. The rest of
        // this step's travel is given up.
        Vector3 at = hit->point + n * 1e-3f;
        p.position = worldSpace ? at : GetTransform().InverseTransformPoint(at);
        p.velocity = worldSpace ? v : GetTransform().InverseTransformPoint(v) - GetTransform().InverseTransformPoint(Vector3::Zero());
        // The loss is added as age: 0.25 of a 4 second lifetime makes the particle 1 second older.
        p.age += collision.lifetimeLoss * p.lifetime;
        // Receivers hear of the contact before the age check, so also of one that ends the
        // particle.
        for (auto* r : receivers) Guard("Exception in OnParticleCollision", [&] { r->OnParticleCollision(*this, *hit); });
        if (p.age >= p.lifetime) continue;
        particles_[keep++] = p;
        continue;
      }
    }
    p.position = next;
    particles_[keep++] = p;
  }
  particles_.resize(keep);
}

void ParticleSystem::Simulate(float seconds) {
  // Negative and NaN times become 0. Such a step still fires bursts that are due and still checks
  // for the end.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  // Moving comes before emitting, so particles born in this call stay at their birth place with
  // age 0 until the next one.
  StepParticles(seconds);
  if (emitting_) {
    float remaining = seconds;
    // The start delay holds the first cycle back; later cycles follow each other directly.
    float wait = std::min(delayLeft_, remaining);
    delayLeft_ -= wait;
    remaining -= wait;
    // A minimum length makes sure each cycle uses up some time.
    const float cycle = std::max(1e-3f, main.duration);
    // One pass per stretch of a cycle. With a duration of 1, time_ at 0.8 and 0.5 seconds to go,
    // the first pass takes 0.2 to the cycle's end and the second leaves time_ at 0.3. The count
    // bounds the work of one very long step.
    for (int guard = 0; emitting_ && delayLeft_ <= 0.0f && guard < 10000; ++guard) {
      float step = std::min(remaining, cycle - time_);
      time_ += step;
      remaining -= step;
      if (emission.enabled) {
        // Fractions carry over from step to step and across cycles. At 10 per second and steps of
        // 0.016, each step adds 0.16, so the seventh reaches 1.12, emits one particle and keeps
        // 0.12.
        emitAccumulator_ += emission.rateOverTime * step;
        int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
        // Follows bursts added or removed while playing; added ones start as not yet fired.
        burstFired_.resize(emission.bursts.size(), false);
        for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
          // time_ stops at the cycle's length, so a burst set later than that does not fire.
          if (!burstFired_[b] && time_ >= emission.bursts[b].time) {
            burstFired_[b] = true;
            Emit(emission.bursts[b].count);
          }
        }
      }
      if (time_ < cycle) break;
      if (!main.loop) {
        emitting_ = false;
        break;
      }
      time_ = 0.0f;
      burstFired_.assign(emission.bursts.size(), false);
      // With no time left over, bursts at time 0 of the new cycle wait for the next call.
      if (remaining <= 0.0f) break;
    }
  }
  // Comes last because the stop action may deactivate or destroy the object. It serves both a
  // finished single cycle and an earlier Stop whose last particle has now gone.
  if (playing_ && !emitting_ && particles_.empty()) StopNow();
}

// ---- drawing ----

Bounds ParticleSystem::GetBounds() const {
  Vector3 origin = GetTransform().Position();
  if (particles_.empty()) return Bounds(origin, Vector3::Zero());
  // Begins at a particle and not at the object, which world-space particles may have left far
  // behind.
  Bounds b(WorldPosition(particles_.front()), Vector3::Zero());
  float maxSize = 0.0f;
  const float stretch = std::max(0.0f, velocityScale);
  for (const Particle& p : particles_) {
    b.Encapsulate(WorldPosition(p));
    // A stretched quad reaches half its extra length ahead of and behind its centre.
    maxSize = std::max(maxSize, p.size + (stretch > 0.0f ? WorldVelocity(p).Magnitude() * stretch : 0.0f));
  }
  // Extents are half sizes, so half of the largest particle is added on each side in x and y.
  b.extents += Vector3(maxSize, maxSize, 0.0f) * 0.5f;
  return b;
}

void ParticleSystem::Draw(const RenderContext& context) {
  if (particles_.empty()) return;
  const Sprite& sprite = sprite_ ? *sprite_ : *DefaultParticleSprite();
  // The width is a divisor below.
  if (!sprite.GetTexture() || sprite.Size().x <= 0.0f) return;
  // The world x-y plane as the camera sees it; each particle adds its own place, turn and size.
  Affine2D plane = context.view.PlaneToTarget(Matrix4x4::Identity());
  // Scales the sprite to a width of one unit: for a sprite 2 units wide this is 0.5, and a
  // particle of size 3 is drawn at scale 1.5.
  const float unit = 1.0f / sprite.Size().x;
  const float stretch = std::max(0.0f, velocityScale);
  for (const Particle& p : particles_) {
    float life = Mathf::Clamp01(p.age / p.lifetime);
    Color c = p.color * colorOverLifetime.Evaluate(life);
    if (c.a <= 0.0f) continue;
    float size = p.size;
    if (sizeOverLifetime.enabled) size *= Mathf::LerpUnclamped(sizeOverLifetime.start, sizeOverLifetime.end, life);
    if (size <= 0.0f) continue;
    float s = size * unit;
    Affine2D turnScale;
    const Vector3 v = stretch > 0.0f ? WorldVelocity(p) : Vector3::Zero();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // Without stretching, v is zero and the plain branch runs. It also takes particles that move
    // only in z, which have no direction in the plane to turn to.
    if (speed > 1e-6f) {
      // Stretched: the sprite's x axis along the velocity in the x-y plane, lengthened by
      // |velocity| x velocityScale; its y axis keeps the particle's size.
      const float dx = v.x / speed, dy = v.y / speed;
      const float length = (size + speed * stretch) * unit;
      // With size 1, speed 4 and a velocityScale of 0.5, the quad is 3 units long and 1 wide.
      turnScale = Affine2D{dx * length, dy * length, -dy * s, dx * s, 0.0f, 0.0f};
    } else {
      float rad = p.rotation * Mathf::Deg2Rad;
      float cs = std::cos(rad) * s, sn = std::sin(rad) * s;
      turnScale = Affine2D{cs, sn, -sn, cs, 0.0f, 0.0f};
    }
    Vector2 at = context.view.WorldToTarget(WorldPosition(p));
    Affine2D m = plane * turnScale;
    // The plane's own offset belongs to the world origin, so it is replaced by the particle's
    // projected centre.
    m.tx = at.x;
    m.ty = at.y;
    context.DrawSprite(sprite, m, c);
  }
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
  // Particles and playback state are not visited, so they are neither saved nor loaded with the
  // settings.
  Renderer::VisitFields(v);
  v.Field("sprite", sprite_);
  v.Field("velocityScale", velocityScale);
  v.Field("main", main);
  v.Field("emission", emission);
  v.Field("shape", shape);
  v.Field("colorOverLifetime", colorOverLifetime);
  v.Field("sizeOverLifetime", sizeOverLifetime);
  v.Field("collision", collision);
}

}  // namespace engine
