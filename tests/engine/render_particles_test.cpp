// Particle systems: emission (bursts, rate, shapes), motion (speed, gravity, simulation space), life
// and death, stop and clear, stop actions, colour over life, children, collisions through physics,
// and drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_collision.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/engine/support/lit_extent.hpp"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

// 1/64 s: a frame length that binary floats hold exactly, so counts come out exact.
constexpr float kFrame = 1.0f / 64.0f;

// Runs particle systems for an exact number of 1/64 s frames and checks how many particles live,
// where they are and what gets drawn. Make returns a quiet system: no rate, no loop, a one second
// cycle. Each test then adds the bursts or settings it needs, before the first call to Frames,
// because that is when the system starts by itself. Tests that go through a table of cases either
// build a world per case or destroy the system after each row, so that no case sees another's
// particles. The drawing tests render to a texture and measure its pixels.
struct Particles : ::testing::Test {
  engine::World world;

  // A system that plays by itself when its object starts, with the given settings.
  ParticleSystem* Make(const char* name, float lifetime, float speed = 0.0f) {
    auto* go = engine::GameObject::Create(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startLifetime = lifetime;
    ps->main.startSpeed = speed;
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    // With no rate, the births come from the bursts a test adds, so the expected counts are simply
    // the burst sizes.
    ps->emission.rateOverTime = 0.0f;
    return ps;
  }
  void Frames(int n) { world.StepFrames(n, kFrame); }
};

TEST_F(Particles, ABurstEmitsAtOnceAndTheParticlesDieAtTheEndOfTheirLife) {
  auto* ps = Make("burst", 0.5f);
  ps->emission.bursts = {{0.0f, 25}};
  Frames(1);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 25);
  // 31 frames are 31/64 = 0.484 s, still under the 0.5 s lifetime; two more make 0.516 s, past it.
  Frames(30);  // 31 frames: just under half a second of life has passed
  EXPECT_EQ(ps->ParticleCount(), 25);
  Frames(2);
  EXPECT_EQ(ps->ParticleCount(), 0);
  // The cycle (1 s) is still running: the system plays until its emission ends.
  EXPECT_TRUE(ps->IsAlive());
  // 97 frames in all, about 1.5 s: the one second cycle is over and no particle is left, so both
  // states turn false.
  Frames(64);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, RateAndBurstsOverTheCycle) {
  // Counts are rate times emitting time plus the bursts passed. In the fourth row 40 frames are
  // 0.625 s, so both bursts have fired although they are listed out of time order: 3 + 2 = 5. In
  // the fifth, three cycles of 3 give 9.
  struct {
    float rate;
    std::vector<engine::ParticleBurst> bursts;
    bool loop;
    int frames;
    int expected;
  } cases[] = {
      {16, {}, false, 64, 16},            // one second at 16 per second
      {16, {}, false, 128, 16},           // the cycle ends after one second
      {16, {}, true, 128, 32},            // looping: the next cycle emits again
      {0, {{0.5f, 3}, {0.25f, 2}}, false, 40, 5},
      {0, {{0.5f, 3}}, true, 64 * 3, 9},  // a burst fires once per cycle
      {8, {{0.0f, 4}}, false, 32, 8},     // half a second of rate, and the burst
  };
  for (auto& c : cases) {
    // Create takes no world, so this one has to exist before the object does for its StepFrames to
    // drive the system.
    engine::World w;
    auto* ps = engine::GameObject::Create("p")->AddComponent<ParticleSystem>();
    // Far longer than the longest run of 3 s, so nothing dies and the living count equals the
    // number of births.
    ps->main.startLifetime = 100.0f;
    ps->main.loop = c.loop;
    ps->main.duration = 1.0f;
    ps->emission.rateOverTime = c.rate;
    ps->emission.bursts = c.bursts;
    w.StepFrames(c.frames, kFrame);
    EXPECT_EQ(ps->ParticleCount(), c.expected) << "rate " << c.rate << " frames " << c.frames;
  }
}

TEST_F(Particles, TheStartDelayHoldsTheFirstCycleBack) {
  auto* ps = Make("late", 10.0f);
  ps->main.startDelay = 0.5f;
  ps->emission.bursts = {{0.0f, 1}};
  // 31 frames are 0.484 s, short of the delay; 33 are 0.516 s. The burst's time 0 counts from the
  // end of the delay, not from the start of the object.
  Frames(31);
  EXPECT_EQ(ps->ParticleCount(), 0);
  Frames(2);
  EXPECT_EQ(ps->ParticleCount(), 1);
}

TEST_F(Particles, StopLetsParticlesLiveOutOrClearsThem) {
  auto* ps = Make("stop", 1.0f);
  ps->main.loop = true;
  // 64 per second at 64 frames per second is one birth per frame, so counts equal frames.
  ps->emission.rateOverTime = 64.0f;
  Frames(16);
  int alive = ps->ParticleCount();
  EXPECT_EQ(alive, 16);
  ps->Stop();
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying());  // draining: it stays playing while particles live
  // The oldest particle is now at most 24/64 s old, well within its 1 s life, so a changed count
  // could only come from new births.
  Frames(8);
  EXPECT_EQ(ps->ParticleCount(), alive);  // no new ones
  // 72 frames since Stop are 1.125 s, so even the last one born has outlived its second.
  Frames(64);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());

  // A system that has drained can be played again and emits from its first frame on.
  ps->Play();
  Frames(8);
  EXPECT_EQ(ps->ParticleCount(), 8);
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsEmitting());  // clearing does not stop emission
  Frames(4);
  EXPECT_EQ(ps->ParticleCount(), 4);
  // Unlike the plain Stop above, this leaves nothing to drain, so playing ends at once, without a
  // frame.
  ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, StopActionsRunWhenTheSystemStopsByItself) {
  struct {
    engine::ParticleStopAction action;
    bool alive, active;
  } cases[] = {{engine::ParticleStopAction::None, true, true},
               {engine::ParticleStopAction::Disable, true, false},
               {engine::ParticleStopAction::Destroy, false, false},
               {engine::ParticleStopAction::Callback, true, true}};
  for (auto& c : cases) {
    engine::World w;
    auto* go = engine::GameObject::Create("effect");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.25f;
    ps->main.startLifetime = 0.25f;
    ps->main.stopAction = c.action;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 3}};
    int stopped = 0;
    ps->Stopped.Add(engine::Delegate<void(ParticleSystem*)>([&](ParticleSystem*) { ++stopped; }));
    // The Destroy case removes the object, so later checks ask the handle, and go is used again
    // only where the case expects it to live.
    engine::Handle<engine::GameObject> handle(go);
    // 8 frames are 0.125 s, half the cycle, so no action may have run yet. The 16 after them bring
    // 0.375 s, past both the 0.25 s cycle and the particles' 0.25 s life.
    w.StepFrames(8, kFrame);
    ASSERT_TRUE(handle.IsAlive());
    EXPECT_TRUE(go->ActiveSelf());
    w.StepFrames(16, kFrame);
    EXPECT_EQ(handle.IsAlive(), c.alive) << static_cast<int>(c.action);
    if (c.alive) EXPECT_EQ(go->ActiveSelf(), c.active) << static_cast<int>(c.action);
    // The event belongs to the Callback action alone, and it comes once, not again in the frames
    // after the stop.
    EXPECT_EQ(stopped, c.action == engine::ParticleStopAction::Callback ? 1 : 0);
  }
}

TEST_F(Particles, ParticlesMoveWithTheirSpeedAndFallWithGravity) {
  auto* up = Make("up", 10.0f, 2.0f);
  up->shape.arc = 0.0f;  // straight along local +y
  up->emission.bursts = {{0.0f, 1}};
  auto* fall = Make("fall", 10.0f, 0.0f);
  fall->main.gravityModifier = 1.0f;
  fall->emission.bursts = {{0.0f, 1}};
  // 64 moving frames at speed 2 give y = 2. Adding gravity frame by frame shifts the fall from the
  // exact curve by about 9.81/128 = 0.08, which the tolerance of 0.1 allows for.
  Frames(65);  // emitted in the first frame, then one second of motion
  ASSERT_EQ(up->ParticleCount(), 1);
  EXPECT_NEAR(up->Particles()[0].position.y, 2.0f, 1e-3f);
  EXPECT_NEAR(up->Particles()[0].position.x, 0.0f, 1e-5f);
  ASSERT_EQ(fall->ParticleCount(), 1);
  // About half of g t^2 (stepwise), straight down.
  EXPECT_NEAR(fall->Particles()[0].position.y, -0.5f * 9.81f, 0.1f);
  EXPECT_LT(fall->Particles()[0].velocity.y, -9.7f);
}

TEST_F(Particles, LocalParticlesFollowTheirObjectWorldParticlesStay) {
  auto* local = Make("local", 10.0f);
  local->emission.bursts = {{0.0f, 1}};
  auto* global = Make("world", 10.0f);
  global->main.simulationSpace = engine::ParticleSimulationSpace::World;
  global->emission.bursts = {{0.0f, 1}};
  // Both particles must be born at the origin before their objects move; otherwise the two spaces
  // would give the same position.
  Frames(1);
  local->GetTransform().SetPosition({5, 0, 0});
  global->GetTransform().SetPosition({5, 0, 0});
  Frames(1);
  // The local particle's own position is still near 0, and WorldPosition adds the object's 5. The
  // world particle keeps the place of its birth.
  EXPECT_NEAR(local->WorldPosition(local->Particles()[0]).x, 5.0f, 1e-5f);
  EXPECT_NEAR(global->WorldPosition(global->Particles()[0]).x, 0.0f, 1e-5f);
}

TEST_F(Particles, ShapesPlaceTheBirths) {
  auto* box = Make("box", 10.0f);
  box->shape.type = engine::ParticleShapeType::Box;
  box->shape.boxSize = {4.0f, 1.0f, 0.0f};
  box->emission.bursts = {{0.0f, 200}};
  // A turned ellipse sprite elsewhere: the particles rise from its visible area.
  auto* blobObject = engine::GameObject::Create("blob");
  blobObject->GetTransform().SetPosition({10, 3, 0});
  blobObject->GetTransform().SetEulerAngles({0, 0, 90});
  auto* blob = blobObject->AddComponent<engine::SpriteRenderer>();
  blob->SetSprite(engine::Sprite::CreateShape(engine::SpriteShape::Ellipse, engine::Color::White(), 200, 100));
  auto* fromSprite = Make("fromSprite", 10.0f);
  fromSprite->SetShapeSpriteRenderer(blob);
  // In world space p.position can go straight into the sprite's InverseTransformPoint below.
  fromSprite->main.simulationSpace = engine::ParticleSimulationSpace::World;
  fromSprite->emission.bursts = {{0.0f, 200}};
  Frames(1);

  ASSERT_EQ(box->ParticleCount(), 200);
  float minX = 1e9f, maxX = -1e9f;
  // The box is centred on the object, so 4 x 1 units allow 2 to each side in x and 0.5 in y.
  for (const auto& p : box->Particles()) {
    EXPECT_LE(std::fabs(p.position.x), 2.0f);
    EXPECT_LE(std::fabs(p.position.y), 0.5f);
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
  }
  EXPECT_GT(maxX - minX, 3.0f);  // spread over the box, not all at its centre

  ASSERT_EQ(fromSprite->ParticleCount(), 200);
  for (const auto& p : fromSprite->Particles()) {
    // Back into the sprite's space: a 2 x 1 unit ellipse (turned a quarter) around (10, 3).
    Vector3 local = blobObject->GetTransform().InverseTransformPoint(p.position);
    // The ellipse equation with half axes 1 and 0.5: a point on the edge gives 1, as (0.6, 0.4)
    // does with 0.36 + 0.64. The limit of 1.05 leaves a little room at the rim.
    float e = (local.x / 1.0f) * (local.x / 1.0f) + (local.y / 0.5f) * (local.y / 0.5f);
    EXPECT_LE(e, 1.05f) << local.x << ", " << local.y;
  }
}

TEST_F(Particles, TheCapHoldsAndColourFollowsTheGradient) {
  auto* ps = Make("capped", 10.0f);
  ps->main.maxParticles = 7;
  // The burst is cut to the room left under the cap, not dropped as a whole.
  ps->emission.bursts = {{0.0f, 50}};
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 7);

  engine::ParticleColorOverLifetime fade;
  fade.enabled = true;
  fade.keys = {{0.0f, engine::Color(1, 1, 1, 1)}, {0.5f, engine::Color(1, 0, 0, 0.5f)}, {1.0f, engine::Color(1, 0, 0, 0)}};
  // Times outside 0 to 1 take the nearest end key. Between keys the colour is linear: 0.25 lies
  // halfway from the first to the second, so alpha is (1 + 0.5) / 2 = 0.75 and green 0.5.
  EXPECT_NEAR(fade.Evaluate(-1.0f).a, 1.0f, 1e-6f);
  EXPECT_NEAR(fade.Evaluate(0.25f).a, 0.75f, 1e-6f);
  EXPECT_NEAR(fade.Evaluate(0.25f).g, 0.5f, 1e-6f);
  EXPECT_NEAR(fade.Evaluate(0.75f).a, 0.25f, 1e-6f);
  EXPECT_NEAR(fade.Evaluate(2.0f).a, 0.0f, 1e-6f);
  fade.enabled = false;
  EXPECT_NEAR(fade.Evaluate(0.75f).a, 1.0f, 1e-6f);
}

TEST_F(Particles, PlayAndStopReachChildSystemsUnlessToldNotTo) {
  auto* parent = Make("parent", 10.0f);
  parent->main.playOnAwake = false;
  auto* child = engine::GameObject::Create("child", parent->GetTransform())->AddComponent<ParticleSystem>();
  // Neither system may start by itself, or the checks could not tell which call reached the child.
  child->main.playOnAwake = false;
  Frames(1);
  EXPECT_FALSE(parent->IsPlaying());
  parent->Play(false);
  EXPECT_TRUE(parent->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());
  // The parent is already playing, yet the call still has to reach the child.
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  parent->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(parent->IsPlaying());
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_TRUE(parent->IsAlive(true));  // the child lives
  EXPECT_FALSE(parent->IsAlive(false));
}

// Counts the contacts its particle system reports.
class ContactCounter : public engine::Component, public engine::ParticleCollisionReceiver {
 public:
  int contacts = 0;
  engine::Handle<engine::Component> last;
  // The counter has to sit on the particle system's own object, where the test adds it, to be told
  // of contacts. The collider is kept as a handle, not as a bare pointer.
  void OnParticleCollision(ParticleSystem&, const engine::ParticleContact& contact) override {
    ++contacts;
    last = contact.collider;
  }
};

TEST_F(Particles, ParticlesBounceOffCollidersAndTheObjectHearsOfIt) {
  auto* wallObject = engine::GameObject::Create("wall");
  wallObject->GetTransform().SetPosition({0, 1, 0});
  auto* wall = wallObject->AddComponent<engine::BoxCollider>();
  // Centred at y = 1 and 0.2 high, the wall has its underside at 0.9. At speed 4 the particles get
  // there after about 15 of the 64 frames.
  wall->SetSize({10, 0.2f, 10});
  auto* ps = Make("spray", 10.0f, 4.0f);
  ps->shape.arc = 0.0f;
  ps->collision.enabled = true;
  ps->collision.bounce = 0.5f;
  ps->emission.bursts = {{0.0f, 3}};
  auto* counter = ps->GetGameObject().AddComponent<ContactCounter>();
  Frames(64);
  // One contact for each of the three particles: a bounced one moves away downwards and does not
  // touch the wall again.
  EXPECT_EQ(counter->contacts, 3);
  EXPECT_EQ(counter->last.Get(), wall);
  for (const auto& p : ps->Particles()) {
    EXPECT_LT(p.position.y, 0.9f);  // turned back below the wall
    EXPECT_LT(p.velocity.y, 0.0f);
  }
  ps->collision.enabled = false;  // without collisions they pass through
  // Clearing first makes the newly emitted particle the one at index 0. The single burst is
  // already spent, so Emit has to supply it.
  ps->Clear();
  ps->Emit(1);
  Frames(32);
  EXPECT_EQ(counter->contacts, 3);
  // 32 frames at speed 4 are about 2 units, beyond the wall's top at 1.1, and the contact count
  // has not moved.
  EXPECT_GT(ps->Particles()[0].position.y, 1.5f);
}

TEST_F(Particles, TheyAreDrawnWhereTheyAre) {
  auto* camObject = engine::GameObject::Create("cam");
  camObject->GetTransform().SetPosition({0, 0, -10});
  auto* camera = camObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(1.0f);
  camera->SetBackgroundColor(engine::Color::Black());
  auto target = std::make_shared<engine::RenderTexture>(100, 100);
  camera->SetTargetTexture(target);
  auto* ps = Make("sparks", 10.0f);
  ps->GetTransform().SetPosition({0.5f, 0.5f, 0});
  ps->main.startSize = 0.4f;
  ps->main.startColor = engine::Color(1, 0.5f, 0, 1);
  ps->emission.bursts = {{0.0f, 1}};
  Frames(1);
  camera->Render();
  engine::Vector3 at = camera->WorldToScreenPoint({0.5f, 0.5f, 0});
  // Screen y counts from the bottom and pixel rows from the top, hence 99 - y. The view is 2 units
  // over 100 pixels, so the particle's centre is at about x = 75, row 24, and its 0.4 units cover
  // 20 pixels, far from the sample at (20, 80).
  engine::Color centre = target->Surface().GetPixel(static_cast<int>(at.x), 99 - static_cast<int>(at.y));
  engine::Color elsewhere = target->Surface().GetPixel(20, 80);
  EXPECT_GT(centre.a, 0.9f);
  EXPECT_NEAR(centre.r, 1.0f, 0.05f);
  EXPECT_NEAR(centre.g, 0.5f, 0.15f);  // the soft dot: full colour at its middle
  EXPECT_NEAR(elsewhere.r, 0.0f, 1e-6f);
  // Faded out by the gradient, nothing shows.
  ps->colorOverLifetime.enabled = true;
  // The particle is already alive and no frame is stepped before the next render, so the gradient
  // has to be applied when drawing, not at birth.
  ps->colorOverLifetime.keys = {{0.0f, engine::Color(1, 1, 1, 0)}, {1.0f, engine::Color(1, 1, 1, 0)}};
  camera->Render();
  EXPECT_NEAR(target->Surface().GetPixel(static_cast<int>(at.x), 99 - static_cast<int>(at.y)).r, 0.0f, 1e-6f);
}

TEST_F(Particles, AVelocityScaleStretchesAMovingParticleAlongItsVelocity) {
  engine::RgbaImage white(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = white.At(x, y);
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  }
  // 8 texels at 8 per unit make a sprite of one unit, fully opaque, so the lit area is the
  // particle's quad itself with no soft edge.
  auto sprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(std::move(white)),
                                                 engine::Rect(0, 0, 8, 8), engine::Vector2{0.5f, 0.5f}, 8.0f);
  // The length is the size plus speed times scale. Along x that is 0.4 + 2 x 0.5 = 1.4 units, or
  // 35 pixels at 25 per unit; along -y 0.4 + 4 x 0.25 gives the same 35. If the 30 degree rotation
  // counted there, the streak would lean and its extent would be wider than 10.
  struct Row {
    const char* what;
    float velocityScale;
    Vector3 velocity;
    float rotation;
    int width, height;  // pixels; the particle is 0.4 units (10 pixels) wide
  } rows[] = {
      {"no scale: a plain quad", 0.0f, {2, 0, 0}, 0.0f, 10, 10},
      {"along x: 0.4 + 2 x 0.5 units", 0.5f, {2, 0, 0}, 0.0f, 35, 10},
      {"along -y, turned to it whatever its rotation", 0.25f, {0, -4, 0}, 30.0f, 10, 35},
      {"at rest: a plain quad", 0.5f, {0, 0, 0}, 0.0f, 10, 10},
      {"a negative scale counts as none", -1.0f, {2, 0, 0}, 0.0f, 10, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto* ps = Make("streak", 10.0f);
    ps->SetSprite(sprite);
    ps->velocityScale = row.velocityScale;
    engine::Particle p;
    p.size = 0.4f;
    p.lifetime = 10.0f;
    p.velocity = row.velocity;
    p.rotation = row.rotation;
    // The particle is set directly instead of emitted, so its velocity and rotation are exactly
    // the row's.
    ps->SetParticles({p});
    // A solid square sprite at the centre of a target that sees 4 x 4 units (25 pixels a unit).
    enginetest::LitExtent e = enginetest::DrawnExtent(world, 2.0f);
    EXPECT_NEAR(e.width, row.width, 1);
    EXPECT_NEAR(e.height, row.height, 1);
    // The rows share one world, so the old streak must be gone before the next is measured, or
    // both would count in the extent.
    world.Destroy(&ps->GetGameObject());
    Frames(1);
  }
}

}  // namespace
