// Scene files: the scene manager loads them by name like scenes built in code; a broken file fails
// the load with its problems and builds nothing; a loaded scene writes back to the same file.

#include <gtest/gtest.h>

#include "engine/assets/data_layer.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/core/transform.hpp"
#include "support/data_test.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using enginetest::Board;
using enginetest::Piece;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SceneFileTest : public enginetest::DataTest {
 protected:
  // A bare scene name such as "Broken" is looked up as Scenes/Broken.scene under this root, so a
  // test calls this before it asks for a scene kept in a file.
  void Install(const std::string& root) { InstallDataLayer(world, DataLayerSettings{root, "Scenes", ""}); }
};

TEST_F(SceneFileTest, SceneFileLoadsByNameAndWakesWithItsReferences) {
  Install(enginetest::FixtureRoot());
  EXPECT_TRUE(world.Scenes().Exists("Example"));
  auto op = world.Scenes().LoadSceneAsync("Example");
  // LoadSceneAsync only starts the operation; the world has to be stepped once before it is done
  // and the scene can be looked up.
  EXPECT_FALSE(op->IsDone());
  world.Step(kDt);
  ASSERT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed()) << op->Error();
  Scene* scene = world.Scenes().GetSceneByName("Example");
  ASSERT_TRUE(scene && scene->IsLoaded());
  ASSERT_EQ(scene->RootCount(), 2);
  auto* board = scene->RootObjects()[0]->GetComponent<Board>();
  // Goes down to "a" and back up to its parent, so that both pieces are then looked up from the
  // same transform.
  Transform* pieces = scene->RootObjects()[1]->GetTransform().Find("a")->Parent();
  auto* a = pieces->Find("a")->GetGameObject().GetComponent<Piece>();
  auto* b = pieces->Find("b")->GetGameObject().GetComponent<Piece>();
  EXPECT_EQ(board->first.Get(), a);
  EXPECT_EQ(board->pieces[1].Get(), b);
  EXPECT_EQ(a->partner.Get(), b);
  // "a" wakes before "b" and already sees its partner, which shows that references across objects
  // are resolved before the first Awake runs.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake partner=b", "b.Awake partner=a"}));
  EXPECT_EQ(world.Scenes().ActiveScene(), scene);
}

TEST_F(SceneFileTest, BuildersInCodeAndFilesLoadSideBySide) {
  Install(enginetest::FixtureRoot());
  world.Scenes().Register("Coded", [](Scene& s) { s.CreateGameObject("made in code"); });
  ASSERT_TRUE(world.Scenes().LoadScene("Coded"));
  // Additive mode is what lets the next line expect "Coded" to be still loaded.
  ASSERT_TRUE(world.Scenes().LoadScene("Example", LoadSceneMode::Additive));
  EXPECT_TRUE(world.Scenes().IsLoaded("Coded"));
  EXPECT_EQ(world.Scenes().GetSceneByName("Example")->RootCount(), 2);
  EXPECT_FALSE(world.Scenes().Exists("Missing"));
  // Seen from the scene folder this path leads back to the same Example that loads by name, yet it
  // is not accepted as a scene name.
  EXPECT_FALSE(world.Scenes().Exists("../Scenes/Example"));
}

TEST_F(SceneFileTest, BrokenSceneFileFailsTheLoadAndBuildsNothing) {
  enginetest::TempDir dir;
  // One sound object comes before one with two faults: a reference to a child that "Fine" does not
  // have, and a boolean where a whole number belongs. Both faults are expected in one error text,
  // so reading must go on after the first.
  dir.Write("Scenes/Broken.scene", R"({"objects": [
      {"name": "Fine", "components": [{"type": "Piece"}]},
      {"name": "Bad", "components": [{"type": "Piece", "fields": {"partner": "Fine/none#Piece", "order": true}}]}]})");
  Install(dir.Path());
  auto op = world.Scenes().LoadSceneAsync("Broken");
  world.Step(kDt);
  ASSERT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Failed());
  EXPECT_NE(op->Error().find("Scenes/Broken.scene: object 'Bad', component Piece, field 'partner': dangling reference 'Fine/none#Piece'"),
            std::string::npos)
      << op->Error();
  EXPECT_NE(op->Error().find("field 'order': expected a whole number"), std::string::npos) << op->Error();
  // "Fine" has nothing wrong with it, so an empty journal and a failed lookup show that the load
  // is all or nothing: one bad object keeps the others from waking or staying in the world.
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(world.Scenes().IsLoaded("Broken"));
  EXPECT_EQ(world.Find("Fine"), nullptr);
  EXPECT_TRUE(log.Contains("Scene 'Broken' failed to load")) << LogText();
}

TEST_F(SceneFileTest, LoadedSceneWritesBackToTheSameFile) {
  Install(enginetest::FixtureRoot());
  Scene* scene = world.Scenes().LoadScene("Example");
  ASSERT_TRUE(scene);
  std::vector<std::string> errors;
  JsonValue first = ObjectFile::WriteScene(scene->RootObjects(), errors);
  EXPECT_TRUE(errors.empty()) << Join(errors);
  // A reference is written as the path from a root object, then '#' and the component type, which
  // is the same form that a scene file uses.
  EXPECT_EQ(first["objects"][0]["components"][0]["fields"]["pieces"][1], "Pieces/b#Piece");
  // The JSON value is read straight from memory; "written.scene" is just the name handed over for
  // it, and no such file is created here.
  auto roots = ObjectFile::ReadScene(world, first, "written.scene", errors);
  ASSERT_EQ(roots.size(), 2u) << Join(errors);
  // Plain pointers for the writer; `roots` goes on holding the objects, so it must outlive this
  // list.
  std::vector<GameObject*> raw{roots[0].get(), roots[1].get()};
  // Comparing the dumped text of both passes catches a value that changes or gets lost between
  // writing and reading.
  EXPECT_EQ(Json::Dump(ObjectFile::WriteScene(raw, errors)), Json::Dump(first));
}

}  // namespace
