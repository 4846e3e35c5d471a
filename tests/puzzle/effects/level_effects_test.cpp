// Level effects through the real engine: the Garden fixture names a sparkle for its fence, a glow
// from the sprite for its first flower (with a bee switched on beside it), nothing for the other
// flowers; parts are placed with touches, and the fixture scene's effect spawner spawns the copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/particle_system.hpp"
#include "framework/effects/particle_player.hpp"
#include "puzzle/commands/position_effect_command.hpp"
#include "puzzle/commands/sprite_renderer_effect_command.hpp"
#include "puzzle/effects/sliced_object_effects.hpp"
#include "puzzle/picture/sliced_object_root.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using engine::Vector3;
using GameModes::Sliced::Core::Commands::PositionEffectCommand;
using GameModes::Sliced::Core::Commands::SpriteRendererEffectCommand;
using Quelvar::Core::Effects::ParticlePlayer;
using SlicedGameMode::Effects::EffectManager;

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Where each part of the Garden is placed by a release: the fence on its own place, the flowers in
// their beds.
Vector3 PlaceOf(const std::string& part) {
  if (part == "fence") return {0.0f, 0.5f, -0.1f};
  if (part == "flowerA") return {-1.0f, 1.5f, -0.3f};
  return {1.0f, 1.5f, -0.5f};
}

class LevelEffects : public PictureTest {
 protected:
  // Builds the Garden as a level start does, after `change` has edited the copy.
  void LoadGarden(const std::function<void(SlicedObject&)>& change = {}) {
    auto prefab = SlicedObjectLoader::Load("Levels/Fixtures/Garden");
    ASSERT_TRUE(prefab);
    engine::GameObject* copy = engine::Instantiate(*prefab);
    copy->SetActive(false);
    picture = copy->GetComponent<SlicedObject>();
    if (change) change(*picture);
    picture->Init(effects, mode).Forget();
    Step(46);
  }

  // A touch picks the part up, drags it and lets go at `at`; the move that follows has ended.
  void Place(const std::string& part, Vector3 at) {
    Pick(part);
    Step(20);
    DropAt(part, at);
    Step(20);
  }
  void Place(const std::string& part) { Place(part, PlaceOf(part)); }

  int EffectCommands() const {
    return static_cast<int>(std::count_if(commands->Commands().begin(), commands->Commands().end(), [](const auto& c) {
      return dynamic_cast<PositionEffectCommand*>(c.get()) || dynamic_cast<SpriteRendererEffectCommand*>(c.get());
    }));
  }
  int LiveCopies() const {
    return static_cast<int>(effects->GetGameObject().GetComponentsInChildren<ParticlePlayer>(true).size());
  }
  engine::GameObject* FindBee() const {
    engine::GameObject* bee = nullptr;
    picture->GetGameObject().Walk([&](engine::GameObject& go) {
      if (go.Name() == "bee") bee = &go;
    });
    return bee;
  }
};

// A part that is placed, taken back and placed again celebrates only the first time: one copy of its
// effect, one command, and its local effect switched on once.
TEST_F(LevelEffects, APartCelebratesItsFirstPlacementOnly) {
  LoadGarden();
  int beeSwitches = 0;
  Model("flowerA").IsCompleted.OnValueChanged.Add([&](bool v) {
    if (v && FindBee()->ActiveSelf()) ++beeSwitches;
  });
  Place("flowerA");
  ASSERT_TRUE(Model("flowerA").IsCompleted.Value());
  ASSERT_EQ(effects->SpawnedPlayers().size(), 1u);
  EXPECT_EQ(EffectCommands(), 1);
  EXPECT_TRUE(FindBee()->ActiveSelf());

  Place("flowerA", {2.0f, -1.0f, -0.3f});  // dropped outside every bed: back to the zone
  ASSERT_FALSE(Model("flowerA").IsCompleted.Value());
  FindBee()->SetActive(false);
  Place("flowerA");
  ASSERT_TRUE(Model("flowerA").IsCompleted.Value());
  EXPECT_EQ(effects->SpawnedPlayers().size(), 1u);
  EXPECT_EQ(EffectCommands(), 1);
  EXPECT_FALSE(FindBee()->ActiveSelf()) << "the local effect is not switched on again";
  EXPECT_EQ(beeSwitches, 1);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(log.Warnings(), 0);
}

// Each part gets the effect its data names, from a point or from its sprite, at the part's world
// position when it is completed; a part without a name gets none. Undoing the command destroys the
// copy.
struct PartEffect {
  const char* part;
  const char* effect;  // "" for none
  bool fromSprite;
};

class EachPart : public LevelEffects, public ::testing::WithParamInterface<PartEffect> {};

TEST_P(EachPart, GetsTheEffectItsDataNames) {
  const PartEffect& c = GetParam();
  LoadGarden();
  Vector3 atCompletion;
  Model(c.part).IsCompleted.OnValueChanged.Add([&](bool v) {
    if (v) atCompletion = WorldOf(c.part);
  });
  Place(c.part);
  ASSERT_TRUE(Model(c.part).IsCompleted.Value());
  if (std::string(c.effect).empty()) {
    EXPECT_TRUE(effects->SpawnedPlayers().empty());
    EXPECT_EQ(EffectCommands(), 0);
    EXPECT_EQ(LiveCopies(), 0);
    EXPECT_EQ(log.Warnings(), 0);
    return;
  }
  ASSERT_EQ(effects->SpawnedPlayers().size(), 1u);
  ParticlePlayer* copy = effects->SpawnedPlayers().front().Get();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Name(), std::string(c.effect) + "(Clone)");
  EXPECT_EQ(copy->GetTransform().Parent(), &effects->GetTransform());
  EXPECT_EQ(copy->GetTransform().Position(), atCompletion);
  auto& top = commands->Commands().back();
  EXPECT_EQ(dynamic_cast<SpriteRendererEffectCommand*>(top.get()) != nullptr, c.fromSprite);
  EXPECT_EQ(dynamic_cast<PositionEffectCommand*>(top.get()) != nullptr, !c.fromSprite);

  engine::ParticleSystem* system = copy->Particles().front().Get();
  ASSERT_TRUE(system);
  EXPECT_NE(system, engine::Resources::Load<engine::Prefab>(std::string("Effects/") + c.effect)
                        ->Root()
                        .GetComponent<engine::ParticleSystem>())
      << "the copy's own system";
  EXPECT_EQ(system->shape.type, c.fromSprite ? engine::ParticleShapeType::SpriteRenderer : engine::ParticleShapeType::Point);
  if (c.fromSprite) EXPECT_EQ(system->shape.spriteRenderer.Get(), View(c.part).SpriteRenderer());
  // From the sprite the particles are spread over the flower (0.5 wide, and they have moved less than
  // 0.15 since); a point effect's are checked where they are born (below).
  ASSERT_GT(system->ParticleCount(), 0);
  if (c.fromSprite) {
    Vector3 centre = View(c.part).SpriteRenderer()->GetTransform().Position();
    float spread = 0.0f;
    for (const engine::Particle& p : system->Particles()) {
      spread = std::max(spread, Flat(system->WorldPosition(p), atCompletion));
      EXPECT_LT(Flat(system->WorldPosition(p), centre), 0.4f);
    }
    EXPECT_GT(spread, 0.12f);
  }

  commands->UndoLastCommand();
  Step();
  EXPECT_FALSE(effects->SpawnedPlayers().front()) << "Undo destroyed the copy";
  EXPECT_EQ(LiveCopies(), 0);
  EXPECT_EQ(log.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Garden, EachPart,
                         ::testing::Values(PartEffect{"fence", "PartSparkle", false}, PartEffect{"flowerA", "PartGlow", true},
                                           PartEffect{"flowerB", "", false}),
                         [](const ::testing::TestParamInfo<PartEffect>& info) { return std::string(info.param.part); });

// A point effect's particles are born at the part's position (they have not gone far in the frame
// they were born), unlike the sprite's spread above.
TEST_F(LevelEffects, APointEffectEmitsFromThePartsPosition) {
  LoadGarden();
  Pick("fence");
  Step(20);
  DropAt("fence", PlaceOf("fence"));
  engine::ParticleSystem* system = nullptr;
  for (int i = 0; i < 30 && !(system && system->ParticleCount() > 0); ++i) {
    Step();
    if (!effects->SpawnedPlayers().empty()) system = effects->SpawnedPlayers().front()->Particles().front().Get();
  }
  ASSERT_TRUE(system && system->ParticleCount() > 0);
  Vector3 origin = effects->SpawnedPlayers().front()->GetTransform().Position();
  for (const engine::Particle& p : system->Particles()) EXPECT_LT(Flat(system->WorldPosition(p), origin), 3.0f * kDt + 1e-4f);
}

// An effect that cannot be spawned is logged with its name and its part; nothing is queued, and the
// part's completion goes on.
TEST_F(LevelEffects, AnEffectThatCannotBeSpawnedIsLoggedAndQueuesNothing) {
  struct Case {
    const char* name;
    bool withManager;
    const char* line;
  };
  const Case cases[] = {
      {"no such effect", true, "Exception no effect named 'PartSparkle' in the effect table of EffectManager PartSparkle fence"},
      {"no effect manager", false, "Exception no effect manager to spawn the effect PartSparkle fence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = effects->_effects;
    effects->_effects.erase(effects->_effects.begin());  // PartSparkle
    EffectManager* manager = effects;
    if (!c.withManager) effects = nullptr;
    LoadGarden();
    effects = manager;
    int notices = 0;
    Model("fence").IsCompleted.OnValueChanged.Add([&](bool v) { notices += v ? 1 : 0; });
    Place("fence");
    EXPECT_TRUE(Model("fence").IsCompleted.Value());
    EXPECT_EQ(notices, 1) << "the handlers after the effect's still ran";
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(EffectCommands(), 0);
    EXPECT_TRUE(effects->SpawnedPlayers().empty());
    effects->_effects = table;
    world.Destroy(&picture->GetGameObject());
    Step();
  }
}

// Playing without a name or without a part warns and spawns nothing.
TEST_F(LevelEffects, PlayingWithoutANameOrAPartWarns) {
  LoadGarden();
  GameModes::Sliced::Core::SlicedObjectEffects partEffects{engine::Handle<EffectManager>(effects)};
  partEffects.PlayEffect("", &View("fence"));
  partEffects.PlayEffect("PartSparkle", nullptr);
  EXPECT_EQ(log.Count("No exist effect on fence ___ "), 1);
  EXPECT_EQ(log.Count("No exist effect on null ___ PartSparkle"), 1);
  EXPECT_TRUE(effects->SpawnedPlayers().empty());
  EXPECT_EQ(EffectCommands(), 0);
}

// The table is searched in order with exact names: the first of two equal names wins; an unknown
// name has no sprite shape and cannot be spawned.
TEST_F(LevelEffects, TheFirstOfTwoEqualNamesIsUsed) {
  auto sparkle = engine::Resources::Load<engine::Prefab>("Effects/PartSparkle");
  auto glow = engine::Resources::Load<engine::Prefab>("Effects/PartGlow");
  ASSERT_TRUE(sparkle && glow);
  auto plain = std::make_shared<engine::Prefab>(engine::GameObject::CreateDetached(world, "Plain"));
  effects->_effects = {{"Twin", false, sparkle}, {"Twin", true, glow}, {"twin", true, glow}, {"Plain", false, plain}};

  EXPECT_FALSE(effects->IsSpriteRendererShapeRequired("Twin"));
  EXPECT_TRUE(effects->IsSpriteRendererShapeRequired("twin"));
  EXPECT_FALSE(effects->IsSpriteRendererShapeRequired("Nothing"));
  ParticlePlayer* copy = effects->PlayEffect("Twin", {1, 2, 0});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Name(), "PartSparkle(Clone)");
  EXPECT_EQ(copy->GetTransform().Position(), (Vector3{1, 2, 0}));
  EXPECT_THROW(effects->PlayEffect("Nothing", {}), std::runtime_error);
  EXPECT_THROW(effects->PlayEffect("Plain", {}), std::runtime_error) << "a template without a ParticlePlayer";
  EXPECT_EQ(effects->SpawnedPlayers().size(), 1u);
  EXPECT_EQ(LiveCopies(), 1);
}

// Reset destroys every copy that still exists (one destroyed already is passed over) and empties
// the list; the manager spawns anew afterwards.
TEST_F(LevelEffects, ResetDestroysTheCopiesAndEmptiesTheList) {
  LoadGarden();
  Place("fence");
  Place("flowerA");
  ASSERT_EQ(effects->SpawnedPlayers().size(), 2u);
  world.Destroy(&effects->SpawnedPlayers().front()->GetGameObject());
  Step();
  effects->Reset();
  EXPECT_TRUE(effects->SpawnedPlayers().empty());
  Step();
  EXPECT_EQ(LiveCopies(), 0);
  EXPECT_EQ(effects->GetTransform().ChildCount(), 0);
  ASSERT_TRUE(effects->PlayEffect("PartSparkle", {}));
  EXPECT_EQ(effects->SpawnedPlayers().size(), 1u);
  EXPECT_EQ(log.Errors(), 0);
}

// The local effect object is hidden at the build (even when the file has it on); on its part's first
// completion it is switched on and moved under the picture's root where it stood, so it no longer
// moves or hides with the part. With local effects disabled it stays hidden.
TEST_F(LevelEffects, ALocalEffectIsSwitchedOnUnderThePictureRootWhereItStood) {
  for (bool disabled : {false, true}) {
    SCOPED_TRACE(disabled ? "local effects disabled" : "local effects on");
    LoadGarden([disabled](SlicedObject& p) { p._disableLocalEffects = disabled; });
    engine::GameObject* bee = FindBee();
    ASSERT_TRUE(bee);
    const Vector3 local = bee->GetTransform().LocalPosition();
    EXPECT_FALSE(bee->ActiveSelf());
    // Where the bee stands on the flower, and where it is, when the flower is completed (this handler
    // runs after the picture's own).
    Vector3 stood, atSwitch;
    Model("flowerA").IsCompleted.OnValueChanged.Add([&](bool v) {
      if (!v) return;
      stood = PartTransform("flowerA").TransformPoint(local);
      atSwitch = bee->GetTransform().Position();
    });
    Place("flowerA");
    ASSERT_TRUE(Model("flowerA").IsCompleted.Value());
    if (disabled) {
      EXPECT_FALSE(bee->ActiveSelf());
      EXPECT_EQ(bee->GetTransform().Parent(), &PartTransform("flowerA"));
    } else {
      EXPECT_TRUE(bee->ActiveSelf());
      EXPECT_EQ(bee->GetTransform().Parent(), &picture->Root()->GetTransform());
      EXPECT_EQ(atSwitch, stood) << "it kept its place in the world";
      EXPECT_EQ(bee->GetTransform().Position(), stood);
      Place("flowerA", {2.0f, -1.0f, -0.3f});
      EXPECT_EQ(bee->GetTransform().Position(), stood) << "the flower went back without it";
      picture->Root()->GameRoot()->GetGameObject().SetActive(false);
      EXPECT_TRUE(bee->ActiveInHierarchy()) << "visible when the parts are hidden";
    }
    EXPECT_EQ(log.Errors(), 0);
    world.Destroy(&picture->GetGameObject());
    effects->Reset();
    Step();
  }
}

// A part model may outlive its picture (the in-level screen shares the part list): once the picture
// is gone, completing the model reaches none of the picture's effect handlers.
TEST_F(LevelEffects, APartCompletedAfterItsPictureIsGoneSpawnsNothing) {
  LoadGarden();
  std::shared_ptr<ItemModel> fence = Triple("fence").Model;
  std::shared_ptr<ItemModel> flower = Triple("flowerA").Model;
  world.Destroy(&picture->GetGameObject());
  picture = nullptr;
  Step();
  fence->IsCompleted = true;
  flower->IsCompleted = true;
  EXPECT_TRUE(effects->SpawnedPlayers().empty());
  EXPECT_EQ(fence->IsCompleted.OnValueChanged.Count(), 0);
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
}  // namespace gametest
