// The level loader: every rule it checks, each shown by one fault put into a shipped fixture, with the
// file and the object named in the message; and a refused file is refused whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/storage/files.hpp"
#include "tests/puzzle/support/picture_test.hpp"

namespace gametest {
namespace {

using Json = engine::JsonValue;

// Each call parses the file again, so a test may spoil the tree it gets without changing the
// shipped fixture or another test's copy. An unreadable file is reported with EXPECT_TRUE because
// googletest's ASSERT macros work only in functions that return void.
Json ReadFixture(const std::string& level) {
  auto text = engine::Files::ReadAllText(ContentDir() + "/resources/Levels/Fixtures/" + level + ".prefab");
  EXPECT_TRUE(text);
  // With no text, an empty object is parsed in its place. The failure recorded on the line above
  // then gives the cause, and the null text is not dereferenced.
  return *engine::Json::Parse(text ? *text : "{}");
}

// Hands back a reference into the tree, not a copy: what a caller writes through it is what
// ReadTemplate reads later. If a type occurs twice, the first one in file order is taken.
Json& Component(Json& object, const std::string& type) {
  for (auto& c : object["components"]) {
    if (c["type"] == type) return c;
  }
  // A non-fatal failure, so the caller runs on. The object itself is returned only because the
  // reference must be bound to something; edits made through it land on the wrong node, but the
  // test has failed by then.
  ADD_FAILURE() << "no " << type;
  return object;
}
// The fields of the picture's main component, where the lists that most rules look at are kept:
// _parts, _sequence, the groups and the conditions.
Json& Picture(Json& root) { return Component(root, "SlicedObject")["fields"]; }
// Searches one level down only, so a deeper object is reached by chaining calls, as Part does. A
// miss is handled as in Component.
Json& Child(Json& object, const std::string& name) {
  for (auto& c : object["children"]) {
    if (c["name"] == name) return c;
  }
  ADD_FAILURE() << "no child " << name;
  return object;
}
// Looks under GameRoot only, which is why the messages about parts begin with "GameRoot/". The
// Mask sits directly below the picture's root and cannot be reached this way.
Json& Part(Json& root, const std::string& name) { return Child(Child(root, "GameRoot"), name); }

struct Fault {
  // Becomes the end of the test's name through the generator that closes the table, so it must be
  // unique there and, as googletest demands, made of plain letters and digits.
  const char* name;
  const char* level;
  // A plain function pointer, so only lambdas without captures convert to it; whatever a row needs
  // must be written in its body. It edits the parsed JSON before any object is made from it.
  void (*spoil)(Json&);
  const char* expected;  // the whole message after "<file>: "
};

// Serves the parameterised rows and the single tests below alike. GetParam may be called only in
// the TEST_P body: under TEST_F there is no parameter, and googletest aborts.
class LoaderRules : public GameWorldTest, public ::testing::WithParamInterface<Fault> {};

// Two stages run here: ReadTemplate turns the JSON into objects, then Validate checks how they fit
// together. A row must therefore leave the file readable; a fault that already stops the first
// stage ends the test at the check of root.
TEST_P(LoaderRules, ReportTheFileAndTheObject) {
  const Fault& f = GetParam();
  Json json = ReadFixture(f.level);
  f.spoil(json);
  std::vector<std::string> errors;
  // The path is only a label for the messages: the JSON is already in memory, and this test writes
  // no such file.
  auto root = engine::ObjectFile::ReadTemplate(world, json, "Levels/Broken.prefab", errors);
  ASSERT_TRUE(root) << (errors.empty() ? "" : errors.front());
  auto problems = SlicedObjectLoader::Validate(*root->GetComponent<SlicedObject>(), "Levels/Broken.prefab");
  // Exactly one problem, so a fault must not set off further reports. When a part's View is
  // nulled, for instance, the entries left in _itemViews must not be reported as well. The check
  // has to be an ASSERT, because problems[0] is read next.
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "no problem found" : problems.front() + " ...");
  EXPECT_EQ(problems[0], std::string("Levels/Broken.prefab: ") + f.expected);
}

// A reference is written as an object path, then "#" and a component: "GameRoot/wall#Transform".
// With an empty path, "#Transform" names the picture's root itself, as the
// AnimationRootNamesTheRoot row shows. Messages start with the path of the object at fault, or
// with "(root)" when no single object can be named or the fault is the root's own. The two
// sorting-order rows use 32768 and -32769, the first values on either side of the allowed range.
INSTANTIATE_TEST_SUITE_P(
    Level, LoaderRules,
    ::testing::Values(
        Fault{"PartWithoutPositionsEntry", "ThreeParts",
              [](Json& j) { Component(j, "SlicedObjectPositions")["fields"]["_itemViews"].erase(0); },
              "GameRoot/wall: the part has no entry in SlicedObjectPositions._itemViews"},
        Fault{"PartWithoutRenderer", "ThreeParts",
              [](Json& j) { Component(Part(j, "plankB"), "ItemView")["fields"]["_spriteRenderer"] = nullptr; },
              "GameRoot/plankB: the part's ItemView has no _spriteRenderer"},
        Fault{"PartListedTwice", "ThreeParts", [](Json& j) { Picture(j)["_parts"].push_back(Picture(j)["_parts"][1]); },
              "GameRoot/plankA: listed twice in _parts (_parts[1] and _parts[3])"},
        Fault{"PartWithoutBoxCollider", "ThreeParts",
              [](Json& j) {
                auto& components = Part(j, "plankA")["components"];
                for (std::size_t i = 0; i < components.size(); ++i) {
                  // Types are compared whole, so the part's BoxCollider2D stays and only the rule
                  // for the other collider can fail. The next row does the reverse.
                  if (components[i]["type"] == "BoxCollider") components.erase(i);
                }
              },
              "GameRoot/plankA: the part has no BoxCollider"},
        Fault{"PartWithoutBoxCollider2D", "ThreeParts",
              [](Json& j) {
                auto& components = Part(j, "wall")["components"];
                for (std::size_t i = 0; i < components.size(); ++i) {
                  if (components[i]["type"] == "BoxCollider2D") components.erase(i);
                }
              },
              "GameRoot/wall: the part has no BoxCollider2D"},
        Fault{"GameRootNamesAnotherChild", "ThreeParts",
              [](Json& j) { Component(j, "SlicedObjectRoot")["fields"]["_gameRoot"] = "EffectRoot#Transform"; },
              "(root): SlicedObjectRoot._gameRoot names EffectRoot, not the picture's child \"GameRoot\""},
        Fault{"EffectRootNamesAGrandchild", "ThreeParts",
              [](Json& j) { Component(j, "SlicedObjectRoot")["fields"]["_effectRoot"] = "GameRoot/wall#Transform"; },
              "(root): SlicedObjectRoot._effectRoot names GameRoot/wall, not the picture's child \"EffectRoot\""},
        Fault{"AnimationRootNamesTheRoot", "ThreeParts",
              [](Json& j) { Component(j, "SlicedObjectRoot")["fields"]["_animationRoot"] = "#Transform"; },
              "(root): SlicedObjectRoot._animationRoot names the picture's root, not the picture's child \"AnimationRoot\""},
        Fault{"PartWithoutView", "ThreeParts", [](Json& j) { Picture(j)["_parts"][0]["View"] = nullptr; },
              "(root): _parts[0] has no View"},
        Fault{"NoPositions", "ThreeParts", [](Json& j) { Picture(j)["_slicedObjectPositions"] = nullptr; },
              "(root): SlicedObject._slicedObjectPositions names no SlicedObjectPositions"},
        Fault{"NoRootComponent", "ThreeParts", [](Json& j) { j["components"].erase(1); },
              "(root): the picture has no SlicedObjectRoot"},
        Fault{"NoAnimationRoot", "ThreeParts",
              [](Json& j) { Component(j, "SlicedObjectRoot")["fields"]["_animationRoot"] = nullptr; },
              "(root): SlicedObjectRoot._animationRoot is not set (\"AnimationRoot\")"},
        Fault{"PartInTwoGroupsOfAVariant", "ThreeParts",
              [](Json& j) {
                // The variant's first group already holds plankB. The group pushed here becomes
                // index 1, and the message points to that second place, not to the first.
                Picture(j)["_commonItemsVersioned"][0]["SlicedCommonSequences"].push_back(
                    Json{{"CommonItems", Json::array({"GameRoot/plankB#ItemView"})}});
              },
              "GameRoot/plankB: stands in two groups of _commonItemsVersioned[0].SlicedCommonSequences (again in "
              "_commonItemsVersioned[0].SlicedCommonSequences[1].CommonItems)"},
        Fault{"PartInTwoUnlimitedGroups", "SharedCells",
              [](Json& j) {
                // The same rule for a list without variants. It needs SharedCells, whose first
                // unlimited group already holds birdA, so the repeat is found at index 1.
                Picture(j)["_unlimitedCommonItems"].push_back(Json{{"CommonItems", Json::array({"GameRoot/birdA#ItemView"})}});
              },
              "GameRoot/birdA: stands in two groups of _unlimitedCommonItems (again in _unlimitedCommonItems[1].CommonItems)"},
        Fault{"GroupMemberNotAPart", "ThreeParts",
              [](Json& j) {
                // The Mask has an ItemView but is not in _parts. The reference resolves, and only
                // the membership rule is left to fail.
                Picture(j)["_commonItemsVersioned"][0]["SlicedCommonSequences"][0]["CommonItems"].push_back("Mask#ItemView");
              },
              "Mask: listed in _commonItemsVersioned[0].SlicedCommonSequences[0].CommonItems but not a part of the picture "
              "(_parts)"},
        Fault{"StageMemberNotAPart", "ThreeParts",
              [](Json& j) {
                // All three real parts are listed beside the Mask. Leaving one out would add a
                // "the part is in no stage" problem and break the count of one.
                Picture(j)["_sequence"] = Json::array({Json{{"Sequence", Json::array({"GameRoot/wall#ItemView", "GameRoot/plankA#ItemView",
                                                                                   "GameRoot/plankB#ItemView", "Mask#ItemView"})}}});
              },
              "Mask: listed in _sequence[0].Sequence but not a part of the picture (_parts)"},
        Fault{"PartInNoStage", "ThreeParts",
              [](Json& j) {
                // The stages cover wall and plankA, so plankB is the one part left over and gives
                // the single problem.
                Picture(j)["_sequence"] =
                    Json::array({Json{{"Sequence", Json::array({"GameRoot/wall#ItemView"})}},
                                 Json{{"Sequence", Json::array({"GameRoot/plankA#ItemView"})}}});
              },
              "GameRoot/plankB: the part is in no stage (_sequence)"},
        Fault{"PartInTwoStages", "ThreeParts",
              [](Json& j) {
                // Every part is placed, so no part is missing from the stages and only the repeat
                // of plankB remains to be reported.
                Picture(j)["_sequence"] = Json::array(
                    {Json{{"Sequence", Json::array({"GameRoot/wall#ItemView", "GameRoot/plankB#ItemView"})}},
                     Json{{"Sequence", Json::array({"GameRoot/plankA#ItemView", "GameRoot/plankB#ItemView"})}}});
              },
              "GameRoot/plankB: listed in two stages (_sequence[0] and _sequence[1])"},
        Fault{"NoLevelAnimator", "ThreeParts",
              [](Json& j) {
                auto& components = j["components"];
                for (std::size_t i = 0; i < components.size(); ++i) {
                  if (components[i]["type"] == "LevelAnimator") components.erase(i);
                }
              },
              "(root): the picture has no LevelAnimator"},
        Fault{"ReplaceRecordWithoutBaseSprite", "ThreeParts",
              [](Json& j) {
                // The BaseSprite key is left out altogether, which counts as unset. The condition
                // names a real part, so it adds no problem of its own.
                Picture(j)["_replaceConditions"] = Json::array({Json{
                    {"ViewConditions", Json::array({"GameRoot/wall#ItemView"})},
                    {"SpriteToReplace", Json::array({Json{{"View", "GameRoot/plankA#ItemView"}, {"Sprite", "Sprites/Fixtures/wall"}}})}}});
              },
              "(root): _replaceConditions[0].SpriteToReplace[0] has no BaseSprite"},
        Fault{"ReplaceRecordWithoutView", "ThreeParts",
              [](Json& j) {
                Picture(j)["_replaceConditions"] = Json::array({Json{
                    {"ViewConditions", Json::array({"GameRoot/wall#ItemView"})},
                    {"SpriteToReplace",
                     Json::array({Json{{"Sprite", "Sprites/Fixtures/wall"}, {"BaseSprite", "Sprites/Fixtures/plank"}}})}}});
              },
              "(root): _replaceConditions[0].SpriteToReplace[0] has no View"},
        Fault{"ViewToEnableNamesNothing", "ThreeParts",
              [](Json& j) {
                // A null element keeps its place in the list and is reported by its index; it is
                // not dropped on reading.
                Picture(j)["_enableConditions"] = Json::array(
                    {Json{{"ViewConditions", Json::array({"GameRoot/wall#ItemView"})}, {"ViewsToEnable", Json::array({nullptr})}}});
              },
              "(root): _enableConditions[0].ViewsToEnable[0] names no ItemView"},
        Fault{"LocalEffectWithoutEffect", "ThreeParts",
              [](Json& j) { Picture(j)["_localEffectsConditions"] = Json::array({Json{{"ItemView", "GameRoot/wall#ItemView"}}}); },
              "(root): _localEffectsConditions[0] has no Effect"},
        Fault{"LocalEffectOnANonPart", "ThreeParts",
              [](Json& j) {
                // "EffectRoot" has no "#" because Effect refers to an object, not a component. It
                // is filled in so that the missing-effect rule of the row above stays quiet.
                Picture(j)["_localEffectsConditions"] = Json::array({Json{{"Effect", "EffectRoot"}, {"ItemView", "Mask#ItemView"}}});
              },
              "Mask: named by _localEffectsConditions[0] but not a part of the picture (_parts)"},
        Fault{"SortingOrderAboveTheRange", "ThreeParts",
              [](Json& j) { Component(Part(j, "plankA"), "SpriteRenderer")["fields"]["sortingOrder"] = 32768; },
              "GameRoot/plankA: sorting order 32768 lies outside -32768..32767"},
        Fault{"SortingOrderBelowTheRange", "ThreeParts",
              [](Json& j) { Component(Part(j, "wall"), "SpriteRenderer")["fields"]["sortingOrder"] = -32769; },
              "GameRoot/wall: sorting order -32769 lies outside -32768..32767"},
        Fault{"ConditionMemberNotAPart", "ThreeParts",
              [](Json& j) {
                // ViewsToEnable is absent here and brings no report: an enable condition that
                // shows nothing is accepted.
                Picture(j)["_enableConditions"] = Json::array({Json{{"ViewConditions", Json::array({"Mask#ItemView"})}}});
              },
              "Mask: listed in _enableConditions[0].ViewConditions but not a part of the picture (_parts)"},
        Fault{"ReplaceConditionNamesNothing", "ThreeParts",
              [](Json& j) { Picture(j)["_replaceConditions"] = Json::array({Json{{"ViewConditions", Json::array({nullptr})}}}); },
              "(root): _replaceConditions[0].ViewConditions[0] names no ItemView"},
        Fault{"AdditionalPartOutsideEveryZoneGroup", "Garden",
              [](Json& j) { Picture(j)["_additionalPointZones"][0]["CommonItems"].erase(2); },
              "GameRoot/flowerC: an additional-points part without drop zones (_additionalPointZones)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The control for the table: the unspoiled fixtures load, so each problem reported there comes
// from its row's fault.
TEST_F(LoaderRules, TheShippedFixturesAreSound) {
  for (const char* level : {"ThreeParts", "SharedCells", "Garden", "Staged"}) {
    EXPECT_TRUE(SlicedObjectLoader::Load(std::string("Levels/Fixtures/") + level)) << level;
  }
  // Counted over all four loads, this also catches an error that is logged although the level is
  // still returned.
  EXPECT_EQ(log.Errors(), 0);
}

// An additional-points part whose zone group lists no usable zone: one problem per member.
TEST_F(LoaderRules, ZonesMustBeThere) {
  Json json = ReadFixture("Garden");
  // The list keeps one element, a null, so a check that only asks whether the list is empty would
  // let it pass.
  Picture(json)["_additionalPointZones"][0]["ColliderZones"] = Json::array({nullptr});
  std::vector<std::string> errors;
  auto root = engine::ObjectFile::ReadTemplate(world, json, "Levels/Broken.prefab", errors);
  ASSERT_TRUE(root);
  auto problems = SlicedObjectLoader::Validate(*root->GetComponent<SlicedObject>(), "Levels/Broken.prefab");
  // The group has three members; the last table row removes flowerC at index 2. One bad zone list
  // leaves all three without a zone, hence three problems from a single fault.
  EXPECT_EQ(problems.size(), 3u);
}

// The parts' effect names are checked against the effect table the picture will be played with: a
// name the table lacks is reported with the part; without a table there is nothing to check.
TEST_F(LoaderRules, EffectNamesMustBeInTheTable) {
  Json json = ReadFixture("ThreeParts");
  Picture(json)["_parts"][1]["VFXName"] = "NoSuchEffect";
  std::vector<std::string> errors;
  auto root = engine::ObjectFile::ReadTemplate(world, json, "Levels/Broken.prefab", errors);
  ASSERT_TRUE(root);
  // This reference points into the template that root owns, so it must not be used once root is
  // assigned again below. The last check fetches the component anew for that reason.
  const auto& picture = *root->GetComponent<SlicedObject>();
  auto* table = engine::GameObject::Create("Effects")->AddComponent<SlicedGameMode::Effects::EffectManager>();
  // One entry is enough: "Sparkle" is the name the final check finds, and "NoSuchEffect" is the
  // one it lacks.
  table->_effects.push_back({"Sparkle", false, nullptr});
  EXPECT_EQ(SlicedObjectLoader::ValidateEffects(picture, table, "Levels/Broken.prefab"),
            std::vector<std::string>{"Levels/Broken.prefab: GameRoot/plankA: VFXName \"NoSuchEffect\" is not in the effect table"});
  // The picture still carries the unknown name here, so the empty result comes from the null table
  // alone.
  EXPECT_TRUE(SlicedObjectLoader::ValidateEffects(picture, nullptr, "Levels/Broken.prefab").empty());
  Picture(json)["_parts"][1]["VFXName"] = "Sparkle";
  root = engine::ObjectFile::ReadTemplate(world, json, "Levels/Sound.prefab", errors);
  EXPECT_TRUE(SlicedObjectLoader::ValidateEffects(*root->GetComponent<SlicedObject>(), table, "Levels/Sound.prefab").empty());
}

// Through the resource store: a broken picture is refused whole, with every problem logged; a missing
// level and a template that is no picture are refused too.
TEST_F(LoaderRules, ABrokenFileIsRefusedWhole) {
  // The seed and this object's address go into the name to make it unlikely that test runs going
  // on at the same time share a directory.
  auto dir = std::filesystem::temp_directory_path() / ("puzzle-loader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                       "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  std::filesystem::create_directories(dir / "Levels");
  // The content root is about to move to this directory. The link keeps the fixture's sprites
  // within reach, so that the faults put in below are the ones that matter.
  std::filesystem::create_directory_symlink(ContentDir() + "/resources/Sprites", dir / "Sprites");
  Json json = ReadFixture("ThreeParts");
  Picture(json)["_parts"][0]["View"] = nullptr;
  // A second, unrelated fault, so the test can tell a loader that logs every problem from one that
  // stops at the first.
  Component(json, "SlicedObjectRoot")["fields"]["_effectRoot"] = nullptr;
  // Each stream is a temporary, closed at the end of its statement, so the files are complete on
  // disk before the first Load.
  std::ofstream(dir / "Levels" / "Broken.prefab") << engine::Json::Dump(json);
  std::ofstream(dir / "Levels" / "Plain.prefab") << R"({"name": "Plain"})";
  // The text breaks off after a comma, so it cannot be parsed, whereas Plain above is valid JSON
  // that merely has no components.
  std::ofstream(dir / "Levels" / "Garbled.prefab") << R"({"name": "Garbled", )";
  engine::ResourceStore::Current().SetContentRoot(dir.string());

  // Load takes the path without its ending. The log lines for single problems carry ".prefab",
  // while those about the level as a whole do not.
  EXPECT_FALSE(SlicedObjectLoader::Load("Levels/Broken"));
  EXPECT_TRUE(log.Contains("Levels/Broken.prefab: (root): _parts[0] has no View"));
  EXPECT_TRUE(log.Contains("Levels/Broken.prefab: (root): SlicedObjectRoot._effectRoot is not set"));
  EXPECT_TRUE(log.Contains("Levels/Broken: the picture is refused"));
  EXPECT_FALSE(SlicedObjectLoader::Load("Levels/Missing"));
  EXPECT_TRUE(log.Contains("No level picture at Levels/Missing"));
  EXPECT_FALSE(SlicedObjectLoader::Load("Levels/Plain"));
  EXPECT_TRUE(log.Contains("Levels/Plain: (root): the template's root has no SlicedObject"));
  // A file that is there but does not read is broken, not missing.
  EXPECT_FALSE(SlicedObjectLoader::Load("Levels/Garbled"));
  EXPECT_TRUE(log.Contains("Levels/Garbled: the level file is broken and was not loaded"));
  EXPECT_FALSE(log.Contains("No level picture at Levels/Garbled"));
  std::error_code ec;
  // Removing the tree deletes the link, not the shipped sprites it points to. The error_code
  // overload does not throw, so a directory that cannot be removed does not fail the test.
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// Built on PictureTest because the example is not just validated but played, with a part picked up
// and dropped.
class DocumentedLevel : public PictureTest {};

// The complete example of docs/level-format.md is a sound picture that plays: the duck dropped
// anywhere in its pond stays there.
TEST_F(DocumentedLevel, TheExampleIsASoundPictureThatPlays) {
  // Read from the source tree, so the page is tested as it stands: an edit to its example can make
  // this test fail.
  auto page = engine::Files::ReadAllText(std::string(PUZZLE_SOURCE_DIR) + "/docs/level-format.md");
  ASSERT_TRUE(page);
  // The marker tells the full example from other JSON blocks on the page, and must stay in front
  // of it.
  std::size_t marker = page->find("<!-- level-example -->");
  ASSERT_NE(marker, std::string::npos);
  // The opening fence is 8 characters long: three backticks, "json" and the line break. A fence
  // found at 100 thus gives JSON from 108.
  std::size_t begin = page->find("```json\n", marker) + 8;
  // The first three backticks after that end the example, so its JSON cannot contain them.
  std::size_t end = page->find("```", begin);
  auto json = engine::Json::Parse(page->substr(begin, end - begin));
  ASSERT_TRUE(json);
  std::vector<std::string> errors;
  auto root = engine::ObjectFile::ReadTemplate(world, *json, "docs/level-format.md", errors);
  ASSERT_TRUE(root) << (errors.empty() ? "" : errors.front());
  EXPECT_TRUE(SlicedObjectLoader::Validate(*root->GetComponent<SlicedObject>(), "docs/level-format.md").empty());

  // Ownership moves to the world and root is empty afterwards, so the validation through root has
  // to come first. From here on copy is the live object.
  engine::GameObject* copy = world.Adopt(std::move(root), nullptr);
  copy->SetActive(false);
  picture = copy->GetComponent<SlicedObject>();
  // Init goes on over several frames and nobody awaits it; the Step calls below carry it forward.
  picture->Init(effects, mode).Forget();
  // 45 frames of 1/60 s are 0.75 s, longer than a part's bounce-in of 0.5 s up and 0.1 s down, so
  // the duck is at rest before it is picked.
  Step(45);
  Pick("duck");
  Step(20);
  DropAt("duck", {1.3f, 2.2f, -0.3f});
  Step(12);
  EXPECT_TRUE(Model("duck").IsCompleted.Value());
  // The narrow tolerance shows that the duck was left at the drop point and not moved to some
  // fixed spot in its zone.
  EXPECT_NEAR(WorldOf("duck").x, 1.3f, 1e-4f);
}

}  // namespace
}  // namespace gametest
