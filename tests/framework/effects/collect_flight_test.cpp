// Collect flights through the real engine: pooled items flying from a source to a target and the
// progress each flight reports, their curves on a seeded generator, the pools' reuse, the particle
// flight's payments, and the configuration's checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/resource_store.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_texture.hpp"
#include "framework/effects/collect_effect/collect_config.hpp"
#include "framework/effects/collect_effect/collect_controller.hpp"
#include "framework/effects/collect_effect/collect_effect.hpp"
#include "framework/effects/collect_effect/collect_item.hpp"
#include "framework/effects/collect_effect/pool_collect_elements.hpp"
#include "framework/framework_types.hpp"
#include "tests/engine/support/lit_extent.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace Quelvar::Core::Effects::CollectEffect;

// 1/64 is a power of two, so floats hold it exactly and 64 steps add up to exactly one second. The
// frame counts in the tests rely on that.
constexpr float kFrame = 1.0f / 64.0f;

// Sets up one UI template, one world template, the pool that copies them and a controller that
// borrows from the pool. Tests start flights through the controller, step the world with Frames,
// and then look at the pool's lists, the callbacks' records or the captured log.
class CollectFlights : public ::testing::Test {
 protected:
  CollectFlights() {
    engine::Log::SetConsoleOutput(false);
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    // A fixed seed makes the random draws repeat from run to run; the curve test reseeds for
    // itself.
    engine::Random::Shared().SetSeed(7);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();

    // Templates of both kinds, and the pool that copies them.
    GameObject* uiProto = GameObject::Create("ui item");
    uiProto->AddComponent<CollectItem>()->m_typeItem = CollectTypeItem::Ui;
    uiProto->SetActive(false);
    GameObject* worldProto = GameObject::Create("world item");
    auto* worldItem = worldProto->AddComponent<CollectItem>();
    worldItem->m_typeItem = CollectTypeItem::World;
    worldProto->AddComponent<engine::MeshFilter>()->builtinQuad = true;
    worldProto->AddComponent<engine::MeshRenderer>();
    worldProto->SetActive(false);
    GameObject* poolObject = GameObject::Create("pool");
    pool = poolObject->AddComponent<PoolCollectElements>();
    pool->m_protoUiInfo.m_protoElement = engine::Handle<CollectItem>(uiProto->GetComponent<CollectItem>());
    pool->m_protoUiInfo.m_parent = engine::Handle<engine::Transform>(&poolObject->GetTransform());
    // Two copies in advance and a limit of three leave room for one more copy made on demand. The
    // pool test depends on both numbers.
    pool->m_protoUiInfo.m_startCount = 2;
    pool->m_protoUiInfo.m_maxCount = 3;
    pool->m_protoWorldInfo.m_protoElement = engine::Handle<CollectItem>(worldItem);
    pool->m_protoWorldInfo.m_parent = engine::Handle<engine::Transform>(&poolObject->GetTransform());
    pool->m_protoWorldInfo.m_startCount = 1;
    // Runs after the templates, parents and counts are filled in, because the copies are made from
    // them.
    pool->CreateStartElements();
    controller = GameObject::Create("controller")->AddComponent<CollectController>();
    controller->SetPool(pool);

    from = GameObject::Create("from");
    from->GetTransform().SetPosition({-2, -3, 0});
    to = GameObject::Create("to");
    to->GetTransform().SetPosition({2, 3, 0});
    world.StepFrames(1, kFrame);
  }

  // One second of flight, no start wait, straight through the curves: arrivals are frame-exact.
  static std::shared_ptr<CollectConfig> Fixed(float seconds = 1.0f) {
    auto c = std::make_shared<CollectConfig>();
    // Equal ends leave the random range a single value: 1.0 is always 64 frames of flight.
    c->m_delayTime = {seconds, seconds};
    c->m_delayStartTime = {0, 0};
    return c;
  }

  void Frames(int n) { world.StepFrames(n, kFrame); }
  // Joins what has been captured since the fixture was built. Nothing clears it between the rows
  // of a table, so a search also finds messages from earlier rows.
  std::string LogText() const {
    std::string out;
    for (const auto& e : log.Entries()) out += e.message + "\n";
    return out;
  }

  // Declared before the world and therefore destroyed after it, so messages logged while the world
  // is torn down are still captured.
  engine::ScopedLogCapture log;
  engine::World world;
  // These four point at objects living in the world; the fixture never deletes them.
  PoolCollectElements* pool = nullptr;
  CollectController* controller = nullptr;
  GameObject* from = nullptr;
  GameObject* to = nullptr;
};

// Four items, and the overlapping 2 + 3, exceed the UI pool's limit of three, yet the expected
// shares still count each item asked for. A flight of n items reports 1/n, 2/n and so on up to 1.
TEST_F(CollectFlights, EachFlightReportsTheShareOfItsOwnItemsThatArrived) {
  struct Row {
    const char* what;
    std::vector<int> counts;     // flights, one frame apart
    bool loseTarget;             // the target is destroyed in the middle of the flights
    // The outer index is the flight, the inner one the order of arrival. A flight without items
    // reports nothing.
    std::vector<std::vector<float>> expected;
  } rows[] = {
      {"four items", {4}, false, {{0.25f, 0.5f, 0.75f, 1.0f}}},
      {"no items", {0}, false, {{}}},
      {"overlapping flights keep their own counters", {2, 3}, false, {{0.5f, 1.0f}, {1.0f / 3, 2.0f / 3, 1.0f}}},
      {"lost items count as arrived", {2}, true, {{0.5f, 1.0f}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameObject* target = GameObject::Create("target");
    target->GetTransform().SetPosition({1, 1, 0});
    // Sized before the first flight, since the callbacks write into it by index while later
    // flights are being started. It must outlive the flights of its row.
    std::vector<std::vector<float>> reports(row.counts.size());
    for (std::size_t f = 0; f < row.counts.size(); ++f) {
      controller->ResourceFlight(CollectTypeFly::UiToUi, from, target, row.counts[f], Fixed(), nullptr,
                                 [&reports, f](float p) { reports[f].push_back(p); });
      Frames(1);
    }
    if (row.loseTarget) {
      // Ten of the 64 frames have passed, so the items are in the air when their target goes.
      Frames(10);
      world.Destroy(target);
    }
    // Longer than the 64 frames of a flight, so the flight started last is finished too.
    Frames(90);
    for (std::size_t f = 0; f < row.counts.size(); ++f) {
      // Stops the test on a wrong count, because the loop below indexes both lists by the same i.
      ASSERT_EQ(reports[f].size(), row.expected[f].size()) << "flight " << f;
      for (std::size_t i = 0; i < reports[f].size(); ++i) EXPECT_FLOAT_EQ(reports[f][i], row.expected[f][i]);
    }
    // However the flight ended, its items must be idle, switched off and back under the pool's
    // object, ready to be lent again.
    for (auto& h : pool->m_protoUiInfo.m_poolObj) {
      EXPECT_FALSE(h->IsPlaying());
      EXPECT_FALSE(h->GetGameObject().ActiveSelf());
      EXPECT_EQ(h->GetTransform().Parent(), &pool->GetTransform());
    }
    EXPECT_TRUE(pool->m_protoUiInfo.m_outPool.empty());
    // In the losing row the target is already destroyed, so the pointer is used again only in the
    // other branch.
    if (row.loseTarget) {
      EXPECT_NE(LogText().find(" endObject Was destroyed in animation"), std::string::npos);
    } else {
      world.Destroy(target);
    }
  }
}

// A UI item's curve bends in the screen plane by at most 0.2 of the way, its control point between a
// quarter and three quarters along; it leaves the source and lands on the target, followed as it moves.
TEST_F(CollectFlights, UiCurvesStayWithinTheirBoundsAndFollowAMovingTarget) {
  const Vector3 a = from->GetTransform().Position();
  for (int seed = 1; seed <= 40; ++seed) {
    engine::Random::Shared().SetSeed(static_cast<std::uint64_t>(seed));
    GameObject* go = GameObject::Create("probe");
    auto* item = go->AddComponent<CollectItem>();
    item->SetInfo(CollectTypeFly::UiToUi, from, to, nullptr, nullptr);
    item->SetState(0.5f);
    const Vector3 b = to->GetTransform().Position();
    const Vector3 d = b - a;
    const Vector3 c = item->PosBezierData().addPoint - a;
    // Dot and cross product, each divided by the squared length, give the control point's place
    // along the way and its sideways distance as fractions of the way. Here d is (4, 6) with
    // squared length 52: a point at (0.8, 3.8) gives 26 / 52 = 0.5 along and 10.4 / 52 = 0.2 off.
    const float along = (c.x * d.x + c.y * d.y) / d.SqrMagnitude();
    const float off = std::abs(c.x * -d.y + c.y * d.x) / d.SqrMagnitude();
    EXPECT_GE(along, 0.25f - 1e-5f) << seed;
    EXPECT_LE(along, 0.75f + 1e-5f) << seed;
    EXPECT_LE(off, 0.2f + 1e-5f) << seed;
    EXPECT_FLOAT_EQ(item->PosBezierData().addPoint.z, 0.0f);
    EXPECT_GE(item->DelayTime(), 0.9f);
    EXPECT_LE(item->DelayTime(), 1.4f);
    item->SetState(0.0f);
    EXPECT_EQ(go->GetTransform().Position(), a);
    world.Destroy(go);
  }
  // In flight, the target moves: the item lands where it is now.
  std::vector<float> reports;
  controller->ResourceFlight(CollectTypeFly::UiToUi, from, to, 1, Fixed(), nullptr, [&](float p) { reports.push_back(p); });
  Frames(20);
  to->GetTransform().SetPosition({4, -1, 0});
  // Taken while the item is still lent out; after landing it leaves this list, and front() on an
  // empty list is undefined.
  CollectItem* flying = pool->m_protoUiInfo.m_outPool.front().Get();
  // 20 + 45 = 65 frames, one more than the flight needs.
  Frames(45);
  ASSERT_EQ(reports, std::vector<float>{1.0f});
  EXPECT_EQ(flying->GetTransform().Position(), Vector3(4, -1, 0)) << "the last state is at the moved target";
}

TEST_F(CollectFlights, AnExhaustedPoolLendsItsFirstItemAgainAndWorldItemsFlyUnderTheCamera) {
  // Ui: two made in advance, a third made for the third flight item, then the first again.
  std::vector<CollectItem*> got;
  for (int i = 0; i < 4; ++i) {
    CollectItem* item = pool->GetObjFromPool(CollectTypeItem::Ui);
    // Nothing flies here, so the flag is set by hand to make the item count as in use for the next
    // request.
    item->SetIsPlaying(true);
    got.push_back(item);
  }
  EXPECT_EQ(pool->m_protoUiInfo.m_poolObj.size(), 3u);
  EXPECT_EQ(got[3], got[0]);
  // A world item flying to the UI hangs under the main camera and moves in its space.
  controller->ResourceFlight(CollectTypeFly::WorldToUi, from, to, 1, Fixed(), nullptr, nullptr);
  // The item is lent within the ResourceFlight call, so it can be read before a frame has run.
  CollectItem* item = pool->m_protoWorldInfo.m_outPool.front().Get();
  EXPECT_EQ(item->GetTransform().Parent(), &engine::Camera::Main()->GetTransform());
  Frames(2);
  EXPECT_TRUE(item->GetGameObject().ActiveSelf());
  // The camera stands unrotated at z = -10 and both ends lie at z = 0, so the depth is 0 - (-10) =
  // 10.
  EXPECT_FLOAT_EQ(item->GetTransform().LocalPosition().z, 10.0f) << "camera space: the source is 10 ahead";
}

// The particle flight pays reward / n per arrival and the remainder at the end; with no particles
// only the remainder 0; stopped, what is unpaid at once and no completion.
TEST_F(CollectFlights, TheParticleFlightPaysTheRewardInPartsAsParticlesArrive) {
  // Payments are whole numbers: 10 / 3 gives 3 for each of three arrivals, and 10 - 9 = 1 follows
  // at the end.
  struct Row {
    const char* what;
    int particles;
    int reward;
    int stopAfterFrames;  // -1: let it run
    std::vector<int> payments;
    bool completes;
    bool firstCompleted;
  } rows[] = {
      {"10 over 3", 3, 10, -1, {3, 3, 3, 1}, true, true},
      {"no particles", 0, 10, -1, {0}, true, false},
      {"stopped mid-flight", 3, 10, 25, {10}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameObject* go = GameObject::Create("coins");
    auto* system = go->AddComponent<engine::ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.loop = false;
    // Far longer than the test runs, so no particle dies of age; with zero speed they also stay
    // put until the flight moves them.
    system->main.startLifetime = engine::ParticleRange(50.0f);
    system->main.startSpeed = engine::ParticleRange(0.0f);
    system->emission.rateOverTime = 0.0f;
    system->emission.bursts = {{0.0f, row.particles}};
    auto* effect = go->AddComponent<CollectEffect>();
    // A wait of 16 frames, so the row that stops after 25 does so with the flight begun but
    // nothing arrived.
    effect->m_delayFlying = 0.25f;
    effect->m_delayOnComplete = 0.5f;
    effect->m_speedMove = 10.0f;
    GameObject* end = GameObject::Create("wallet");
    end->GetTransform().SetPosition({0, 4, 0});
    std::vector<int> payments;
    int completions = 0, firsts = 0;
    effect->MoveItemLerp(row.reward, &end->GetTransform(), [&] { ++completions; }, [&] { ++firsts; },
                         [&](int amount) { payments.push_back(amount); });
    EXPECT_TRUE(effect->IsPlaying());
    if (row.stopAfterFrames >= 0) {
      Frames(row.stopAfterFrames);
      ASSERT_TRUE(payments.empty()) << "stopped before any arrival";
      effect->StopEffects();
      // Time enough for a late payment or completion to show up if stopping had left one pending.
      Frames(120);
    } else {
      Frames(120);
    }
    EXPECT_EQ(payments, row.payments);
    EXPECT_EQ(completions, row.completes ? 1 : 0);
    EXPECT_EQ(firsts, row.firstCompleted ? 1 : 0);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 0);
    world.Destroy(go);
    world.Destroy(end);
    // Steps past the destruction while the counters and the payment list, which the callbacks hold
    // by reference, are still in scope.
    Frames(1);
  }
}

// The lit extent, in pixels, over 8 x 8 units around the origin.
std::pair<int, int> DrawnExtent(engine::World& world) {
  const enginetest::LitExtent e = enginetest::DrawnExtent(world, 4.0f);
  return {e.width, e.height};
}

// A template whose renderer stretches moving particles: its particles fly out stretched until the
// flight takes them over; from then on the renderer draws plain quads, also for the particles of the
// next flight of the same (pooled) effect.
TEST_F(CollectFlights, TheParticleFlightDrawsPlainQuadsFromItsStart) {
  engine::RgbaImage white(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = white.At(x, y);
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  }
  GameObject* go = GameObject::Create("coins");
  go->GetTransform().SetPosition({0, -2, 0});
  auto* system = go->AddComponent<engine::ParticleSystem>();
  // Eight pixels at 8 pixels per unit make a sprite one unit wide, so the start size of 0.4 is
  // also the width in units.
  system->SetSprite(std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(std::move(white)),
                                                     engine::Rect(0, 0, 8, 8), engine::Vector2{0.5f, 0.5f}, 8.0f));
  system->velocityScale = 1.0f;
  system->main.playOnAwake = false;
  system->main.loop = false;
  system->main.startSize = engine::ParticleRange(0.4f);
  system->main.startLifetime = engine::ParticleRange(50.0f);
  system->main.startSpeed = engine::ParticleRange(2.0f);
  system->shape.enabled = false;  // straight up
  system->emission.rateOverTime = 0.0f;
  system->emission.bursts = {{0.0f, 1}};
  auto* effect = go->AddComponent<CollectEffect>();
  effect->m_delayFlying = 0.25f;
  effect->m_speedMove = 0.5f;  // the flight is still under way when it is stopped
  GameObject* end = GameObject::Create("wallet");
  end->GetTransform().SetPosition({3, 3, 0});

  // 0.4 units wide is 5 pixels; stretched by 2 x 1 units, 30 pixels long.
  const auto stretched = std::pair{5, 30};
  const auto plain = std::pair{5, 5};
  // Allows one pixel either way, as a quad's edges need not fall on pixel borders.
  auto near = [](std::pair<int, int> got, std::pair<int, int> want) {
    return std::abs(got.first - want.first) <= 1 && std::abs(got.second - want.second) <= 1;
  };
  effect->MoveItemLerp(4, &end->GetTransform(), nullptr, nullptr, nullptr);
  // Four frames are well inside the 16-frame wait, so the particle still moves by its own speed.
  Frames(4);
  auto seen = DrawnExtent(world);
  EXPECT_TRUE(near(seen, stretched)) << "before the flight: " << seen.first << " x " << seen.second;
  Frames(16);  // past the start wait
  ASSERT_EQ(system->ParticleCount(), 1);
  seen = DrawnExtent(world);
  EXPECT_TRUE(near(seen, plain)) << "in flight: " << seen.first << " x " << seen.second;
  // The flight changes the system itself, which is why the setting carries over to the next
  // flight.
  EXPECT_FLOAT_EQ(system->velocityScale, 0.0f);

  effect->StopEffects();
  effect->MoveItemLerp(4, &end->GetTransform(), nullptr, nullptr, nullptr);
  Frames(4);
  ASSERT_EQ(system->ParticleCount(), 1);
  seen = DrawnExtent(world);
  EXPECT_TRUE(near(seen, plain)) << "the next flight's particle, moving: " << seen.first << " x " << seen.second;
  // Guards the check above: a particle standing still would look plain even with stretching on.
  EXPECT_GT(system->Particles()[0].velocity.Magnitude(), 1.0f) << "it moves at its start speed";
}

// Writes a configuration file, loads it through the resource store and checks both the repaired
// values and the messages. The range m_posPerp is in order and serves as the control: it must come
// through unchanged and unmentioned.
TEST_F(CollectFlights, AConfigurationWithSwappedEndsOrEmptyCurvesIsReadSoundlyWithAnError) {
  // The process id keeps test processes running at the same time out of each other's directory.
  auto root = std::filesystem::temp_directory_path() / ("collect_config_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is loaded.
  std::ofstream(root / "coins.asset") << R"({"type": "CollectConfig", "fields": {
    "m_delayTime": {"m_minValue": 1.4, "m_maxValue": 0.9},
    "m_progressCurve": {"keys": []}, "m_scaleProgress": {"keys": []},
    "m_posPerp": {"m_minValue": 0.3, "m_maxValue": 0.6}}})";
  engine::ResourceStore::Current().SetContentRoot(root.string());
  std::shared_ptr<CollectConfig> loaded = engine::Resources::Load<CollectConfig>("coins");
  // Comes before the assertion so that the directory is removed even when loading failed.
  std::filesystem::remove_all(root);
  ASSERT_TRUE(loaded);
  const CollectConfig& config = *loaded;
  EXPECT_FLOAT_EQ(config.DelayTime().MinValue(), 0.9f);
  EXPECT_FLOAT_EQ(config.DelayTime().MaxValue(), 1.4f);
  EXPECT_FLOAT_EQ(config.PosPerp().MinValue(), 0.3f);
  // Without keys the progress curve acts as the identity, 0.3 giving 0.3, while the scale curve
  // stays at 1.
  EXPECT_FLOAT_EQ(config.ProgressCurve().Evaluate(0.3f), 0.3f);
  EXPECT_FLOAT_EQ(config.ScaleProgress().Evaluate(0.7f), 1.0f);
  const std::string text = LogText();
  EXPECT_NE(text.find("m_delayTime runs from 1.4"), std::string::npos) << text;
  EXPECT_NE(text.find("m_progressCurve has no keys"), std::string::npos) << text;
  EXPECT_NE(text.find("m_scaleProgress has no keys"), std::string::npos) << text;
  EXPECT_EQ(text.find("m_posPerp"), std::string::npos) << text;
}

}  // namespace
