// The picture's own rules around its life cycle: when a condition counts as met, a mask that is no
// mask, a template without its root component, and every shipped level against the mode scene's
// effect table.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/storage/files.hpp"
#include "puzzle/conditions/replace_condition_system.hpp"
#include "puzzle/stages/sequence_system.hpp"
#include "shell/data/sliced_level.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using GameModes::Sliced::Core::ReplaceConditionSystem;

class PictureLifeCycle : public PictureTest {
 public:
  // A fixture read from its file, changed, then built as a level start builds it.
  void BuildChanged(const std::string& level, const std::function<void(engine::JsonValue&)>& change) {
    auto text = engine::Files::ReadAllText(ContentDir() + "/resources/Levels/Fixtures/" + level + ".prefab");
    ASSERT_TRUE(text);
    auto json = *engine::Json::Parse(*text);
    change(json);
    std::vector<std::string> errors;
    auto root = engine::ObjectFile::ReadTemplate(world, json, level + ".prefab", errors);
    ASSERT_TRUE(root) << (errors.empty() ? "" : errors.front());
    engine::GameObject* copy = world.Adopt(std::move(root), nullptr);
    copy->SetActive(false);
    picture = copy->GetComponent<SlicedObject>();
    picture->Init(effects, mode).Forget();
    Step(46);
  }
};

// The walk over a condition's parts: the first open part ends it unmet, an empty list never meets,
// and a listed view that is no part neither blocks nor alone satisfies (reported when asked to).
TEST_F(PictureLifeCycle, AConditionIsMetByTheWalkOverItsParts) {
  Load("ThreeParts");
  Model("wall").IsCompleted = true;
  engine::GameObject* strangerObject = engine::GameObject::Create("stranger");
  engine::Handle<ItemView> stranger(strangerObject->AddComponent<ItemView>());
  engine::Handle<ItemView> wall(&View("wall")), plankA(&View("plankA"));
  struct Case {
    const char* name;
    std::vector<engine::Handle<ItemView>> views;
    bool met;
  };
  for (const Case& c : {Case{"empty", {}, false}, Case{"one placed", {wall}, true}, Case{"one open", {plankA}, false},
                        Case{"placed then open", {wall, plankA}, false}, Case{"open then placed", {plankA, wall}, false},
                        Case{"a stranger alone", {stranger}, false}, Case{"a stranger and a placed part", {stranger, wall}, true},
                        Case{"a placed part and a stranger", {wall, stranger}, true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplaceConditionSystem::IsMet(c.views, *picture->ItemControllers(), true), c.met);
  }
  EXPECT_EQ(log.Count(" NO exist stranger in playable items or views"), 3);
}

// A mask without an ItemView is no mask: nothing is coloured or faded in, and the picture plays on.
TEST_F(PictureLifeCycle, AMaskWithoutItsViewIsNoMask) {
  BuildChanged("ThreeParts", [](engine::JsonValue& j) {
    for (auto& child : j["children"]) {
      if (child["name"] != "Mask") continue;
      auto& components = child["components"];
      for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i]["type"] == "ItemView") components.erase(i);
      }
    }
  });
  EXPECT_EQ(picture->Mask(), nullptr);
  engine::Transform* mask = picture->GetTransform().Find("Mask");
  ASSERT_TRUE(mask);
  EXPECT_FALSE(mask->GetGameObject().ActiveSelf()) << "not faded in";
  EXPECT_EQ(commands->Commands().size(), 3u) << "the three bounces only";
  EXPECT_EQ(log.Errors(), 0);
}

// A template without its root component: the checker reports it and makes one from the children's
// names before any system is built, so the end still swaps the playfield for the finished picture.
TEST_F(PictureLifeCycle, ARootMadeByTheCheckerServesEverySystem) {
  BuildChanged("ThreeParts", [](engine::JsonValue& j) {
    auto& components = j["components"];
    for (std::size_t i = 0; i < components.size(); ++i) {
      if (components[i]["type"] == "SlicedObjectRoot") components.erase(i);
    }
  });
  EXPECT_TRUE(log.Contains("No exist root on ThreeParts"));
  ASSERT_TRUE(picture->Root());
  for (const char* part : {"wall", "plankA", "plankB"}) {
    PartTransform(part).SetLocalPosition(Model(part).EndPosition);
    Model(part).IsCompleted = true;
  }
  Step(60);
  EXPECT_FALSE(picture->Root()->GameRoot()->GetGameObject().ActiveSelf());
  EXPECT_TRUE(picture->Root()->AnimationRoot()->GetGameObject().ActiveSelf());
}

// Two stages whose masks use the same sprite: the next mask is only switched on, nothing fades.
TEST_F(PictureLifeCycle, StagesWithTheSameMaskSpriteSwitchMasksWithoutAFade) {
  BuildChanged("Staged", [](engine::JsonValue& j) {
    for (auto& child : j["children"]) {
      if (child["name"] == "MaskRoof") child["components"][0]["fields"]["sprite"] = "Sprites/Fixtures/house_mask";
    }
  });
  auto place = [&](const std::string& part) {
    Pick(part);
    engine::Vector3 at = View(part).GetTransform().Parent()->TransformPoint(Model(part).EndPosition);
    DropAt(part, at);
    Step(30);
  };
  place("wall");
  place("door");
  place("chimney");
  ASSERT_EQ(picture->SequenceSystem()->SequenceIndex().Value(), 1);
  engine::GameObject& house = picture->GetTransform().Find("MaskHouse")->GetGameObject();
  engine::GameObject& roof = picture->GetTransform().Find("MaskRoof")->GetGameObject();
  EXPECT_TRUE(roof.ActiveSelf());
  EXPECT_FLOAT_EQ(house.GetComponent<engine::SpriteRenderer>()->GetColor().a, 1.0f) << "the old mask does not fade out";
  EXPECT_EQ(picture->Mask(), roof.GetComponent<engine::SpriteRenderer>());
}

// Every level asset shipped is sound and names only effects of the mode scene's table.
TEST_F(PictureLifeCycle, EveryShippedLevelFitsTheModeScene) {
  auto* table = AdoptFromScene("SlicedGame", "EffectManager")->GetComponent<SlicedGameMode::Effects::EffectManager>();
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir() + "/resources/Levels/Sliced")) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    auto level = engine::Resources::Load<Data::Level::SlicedLevel>("Levels/Sliced/" + name);
    ASSERT_TRUE(level);
    auto prefab = level->SlicedObject();
    ASSERT_TRUE(prefab);
    EXPECT_EQ(SlicedObjectLoader::ValidateEffects(*prefab->GetComponent<SlicedObject>(), table, name), std::vector<std::string>{});
    ++levels;
  }
  EXPECT_GT(levels, 0) << "no level assets found";
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
}  // namespace gametest
