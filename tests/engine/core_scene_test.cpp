// Scenes: registry by name, additive and single asynchronous loads that take at least one frame,
// unloads, the loaded notice, and the scene of kept objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "support/recorder.hpp"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Each registered scene has a root with a Recorder and a plain child. Recorders and scene notices
// write to the same journal, so tests can compare their order. The journal is declared before the
// world, and so outlives the objects that hold its address.
struct SceneFixture : ::testing::Test {
  Journal journal;
  World world;

  SceneFixture() {
    // With a fixed step of zero no fixed updates run.
    world.TimeData().fixedDeltaTime = 0.0f;
    for (const char* name : {"PreLoader", "Main", "Panel"}) {
      // The builder runs long after this loop has ended, so name is captured by value. It points
      // to a string literal, which stays valid.
      world.Scenes().Register(name, [this, name](Scene& scene) {
        GameObject* root = scene.CreateGameObject(std::string(name) + "Root");
        auto* r = root->AddComponent<Recorder>(&journal);
        r->recordFrames = false;
        GameObject::Create(std::string(name) + "Child", root->GetTransform());
      });
    }
    world.Scenes().SceneLoaded += [this](Scene* s, LoadSceneMode mode) {
      journal.push_back(std::string("loaded ") + s->Name() + (mode == LoadSceneMode::Additive ? " additive" : " single"));
    };
    world.Scenes().SceneUnloaded += [this](Scene* s) { journal.push_back("unloaded " + s->Name()); };
  }
};

TEST_F(SceneFixture, LoadTakesAFrameAndWakesObjectsBeforeTheNotice) {
  auto op = world.Scenes().LoadSceneAsync("Main", LoadSceneMode::Additive);
  Scene* loading = world.Scenes().GetSceneByName("Main");
  ASSERT_NE(loading, nullptr) << "the scene is known by name while it loads";
  EXPECT_FALSE(loading->IsLoaded());
  EXPECT_FALSE(op->IsDone());
  bool completed = false;
  // Subscribed before the Step, because the operation finishes during it.
  op->Completed += [&](AsyncOperation*) { completed = true; };
  world.Step(kDt);
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_TRUE(world.Scenes().IsLoaded("Main"));
  // The notice falls between OnEnable and Start: its handlers see objects that are awake but not
  // yet started. Start still follows within the same frame.
  EXPECT_EQ(journal, (Journal{"MainRoot.Awake", "MainRoot.OnEnable", "loaded Main additive", "MainRoot.Start"}));
  ASSERT_EQ(loading->RootCount(), 1);
  EXPECT_NE(loading->RootObjects()[0]->GetTransform().Find("MainChild"), nullptr);
}

TEST_F(SceneFixture, SingleLoadUnloadsOthersButKeepsPreservedObjects) {
  world.Scenes().LoadScene("PreLoader");
  GameObject* keeper = world.Find("PreLoaderRoot");
  ASSERT_NE(keeper, nullptr);
  // This moves the root out of PreLoader, which is then empty. That is why the journal below shows
  // its unload with no OnDisable before it.
  world.DontDestroyOnLoad(keeper);
  world.Scenes().LoadSceneAsync("Panel", LoadSceneMode::Additive);
  world.Step(kDt);
  journal.clear();
  world.Scenes().LoadSceneAsync("Main", LoadSceneMode::Single);
  world.Step(kDt);
  // Panel's root is disabled before its scene is reported as unloaded, and both old scenes are
  // gone before Main wakes. OnDestroy comes last, after the new root's Start.
  EXPECT_EQ(journal, (Journal{"unloaded PreLoader", "PanelRoot.OnDisable", "unloaded Panel", "MainRoot.Awake",
                              "MainRoot.OnEnable", "loaded Main single", "MainRoot.Start", "PanelRoot.OnDestroy"}));
  EXPECT_TRUE(keeper->IsAlive());
  EXPECT_EQ(keeper->GetScene(), &world.Scenes().KeptScene());
  EXPECT_EQ(world.Scenes().ActiveScene()->Name(), "Main");
}

TEST_F(SceneFixture, UnloadIsAsynchronousAndDestroysTheScenesObjects) {
  world.Scenes().LoadScene("Main");
  // A handle is used because the object dies during the test, when a plain pointer could no longer
  // be asked.
  Handle<GameObject> root(world.Find("MainRoot"));
  auto op = world.Scenes().UnloadSceneAsync("Main");
  EXPECT_TRUE(root.IsAlive());
  EXPECT_FALSE(op->IsDone());
  world.Step(kDt);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(root.IsAlive());
  EXPECT_FALSE(world.Scenes().IsLoaded("Main"));
  // IsLoaded is also false for a scene that is still loading, so the lookup by name shows that the
  // scene is really gone.
  EXPECT_EQ(world.Scenes().GetSceneByName("Main"), nullptr);
}

TEST_F(SceneFixture, UnknownScenesAndBadUnloadsFailWithALogLine) {
  ScopedLogCapture capture;
  auto load = world.Scenes().LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
  // Main is registered but not loaded, so this fails for another reason than the unknown name
  // above. Both calls still return an operation, which has already failed without a frame being
  // stepped.
  auto unload = world.Scenes().UnloadSceneAsync("Main");
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Failed());
  EXPECT_TRUE(unload->Failed());
  EXPECT_EQ(capture.Errors(), 2);
}

TEST_F(SceneFixture, ABuilderThatThrowsLeavesNothingLoaded) {
  ScopedLogCapture capture;
  world.Scenes().Register("Broken", [](Scene& scene) {
    // The object is made before the throw, so the test can see that a half-built scene is cleaned
    // up and not left in the world.
    scene.CreateGameObject("half built");
    throw std::runtime_error("missing piece");
  });
  auto op = world.Scenes().LoadSceneAsync("Broken", LoadSceneMode::Additive);
  world.Step(kDt);
  EXPECT_TRUE(op->Failed());
  EXPECT_FALSE(world.Scenes().IsLoaded("Broken"));
  EXPECT_EQ(world.Find("half built"), nullptr);
  EXPECT_EQ(capture.Count("missing piece"), 1);
}

TEST_F(SceneFixture, HeldActivationWaitsAtNinetyPercent) {
  auto op = world.Scenes().LoadSceneAsync("Main", LoadSceneMode::Additive);
  op->SetAllowSceneActivation(false);
  // One frame would be enough for an ordinary load. Held back, the operation stays at 0.9 however
  // many frames pass, and finishes in the first Step after the hold is lifted.
  world.StepFrames(3, kDt);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  op->SetAllowSceneActivation(true);
  world.Step(kDt);
  EXPECT_TRUE(op->IsDone());
}

TEST_F(SceneFixture, FindObjectsOfTypeSpansLoadedAndKeptScenes) {
  world.Scenes().LoadScene("PreLoader");
  world.DontDestroyOnLoad(world.Find("PreLoaderRoot"));
  world.Scenes().LoadScene("Main", LoadSceneMode::Additive);
  world.Find("MainRoot")->SetActive(false);
  // Each scene's root carries the only Recorder in it. Main's root is inactive and counts only
  // when asked for, so the plain search finds one and the wider search two.
  EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(world.FindObjectOfType<Recorder>()->Name(), "PreLoaderRoot");
}

}  // namespace
