// The cycle's smaller parts on their own: the mode-scene loader over scenes built in code, and the
// removal of a project binding by run-time type and identifier.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/data_layer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/inject/di_container.hpp"
#include "engine/inject/injection.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/cycle/game_container_extensions.hpp"
#include "shell/cycle/game_scene_loader.hpp"
#include "tests/shell/support/shell_fixture.hpp"

namespace {

using Game::Bootstrap::GameSceneLoader;

class CycleParts : public shelltest::ShellFixture {
 protected:
  // Each scene gets one root named after it, "ModeA" giving "ModeARoot", by which a test can tell
  // which scene the loader answers with.
  CycleParts() {
    for (const char* name : {"ModeA", "ModeB"}) {
      World().Scenes().Register(name, [name](engine::Scene& scene) { scene.CreateGameObject(std::string(name) + "Root"); });
    }
    World().Boot();
  }
  // Requests a scene and steps until the request completes.
  void Request(GameSceneLoader& loader, const std::string& name) {
    engine::Task<void> task = loader.LoadScene(name);
    // Bounded, so a request that never completes fails the check below instead of hanging the run.
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) Step();
    EXPECT_TRUE(task.IsCompleted());
  }
};

TEST_F(CycleParts, TheSceneLoaderLoadsOnceResetsAndSwapsScenes) {
  auto loader = std::make_shared<GameSceneLoader>();
  std::vector<std::string> events;
  loader->OnLoadedScene.Add(engine::Event<>::Handler([&] { events.push_back("loaded"); }));
  // Adds the loader's last activated scene to the entry, which checks that it still names the old
  // scene when unloading starts.
  loader->OnStartUnloadOldScene.Add(engine::Event<>::Handler([&] { events.push_back("unloading " + loader->lastActivatedScene); }));
  loader->OnUnloadedOldScene.Add(engine::Event<>::Handler([&] { events.push_back("unloaded"); }));
  loader->OnResetScene.Add(engine::Event<>::Handler([&] { events.push_back("reset"); }));
  struct Case {
    const char* request;
    std::vector<std::string> events;
    const char* scene;  // the root of the scene the loader answers
    std::vector<std::string> loaded;
  };
  // The rows run in order on one loader, each starting from the scene the row before left: a first
  // load, the same scene again (a reset only), a swap that unloads the old scene before the new
  // one counts as loaded, and an unknown name that raises no event and keeps ModeB.
  const std::vector<Case> cases = {
      {"ModeA", {"loaded"}, "ModeARoot", {"ModeA"}},
      {"ModeA", {"reset"}, "ModeARoot", {"ModeA"}},
      {"ModeB", {"unloading ModeA", "unloaded", "loaded"}, "ModeBRoot", {"ModeB"}},
      {"Nowhere", {}, "ModeBRoot", {"ModeB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // The handlers append to one shared list, so it is emptied to hold this request's events
    // alone.
    events.clear();
    Request(*loader, c.request);
    EXPECT_EQ(events, c.events);
    ASSERT_NE(loader->Scene(), nullptr);
    ASSERT_FALSE(loader->Scene()->RootObjects().empty());
    EXPECT_EQ(loader->Scene()->RootObjects().front()->Name(), c.scene);
    std::vector<std::string> loaded;
    for (engine::Scene* scene : World().Scenes().Scenes()) {
      // Counts only the mode scenes; others in the world do not matter here. Exactly one must
      // remain after a swap, so a leaked old scene shows up as a second name.
      if (scene->Name().rfind("Mode", 0) == 0) loaded.push_back(scene->Name());
    }
    EXPECT_EQ(loaded, c.loaded);
  }
  // The first load logged no scene name; the swap logged the old one; the unknown one an error.
  EXPECT_EQ(log.Count("ModeA"), 1);
  EXPECT_TRUE(log.Contains("the mode scene \"Nowhere\" did not load"));
  // After a failed request the loaded scene is still the one asked for again.
  events.clear();
  Request(*loader, "ModeB");
  EXPECT_EQ(events, (std::vector<std::string>{"reset"}));
}

// Two bindings share type and instance and differ only in identifier, so each call shows which
// part of the match decides.
TEST_F(CycleParts, UnBindRemovesOnlyTheBindingOfTheRunTimeTypeAndKey) {
  engine::InstallDataLayer(World(), engine::DataLayerSettings{std::string(PUZZLE_SOURCE_DIR) + "/content/resources", "Scenes", ""});
  engine::DiContainer& project = engine::Injection::Current().Project();
  auto* bootstrap = World().CreateGameObject("GameBootstrap")->AddComponent<Game::Bootstrap::GameBootstrap>();
  // Held through the base type on purpose: the binding is registered for GameBootstrap, so it can
  // be found only by the object's run-time type, not by the pointer's static one.
  const engine::Object* asObject = bootstrap;
  project.Bind<Game::Bootstrap::GameBootstrap>("cycle").FromInstance(*bootstrap);
  project.Bind<Game::Bootstrap::GameBootstrap>("other").FromInstance(*bootstrap);

  // Without an object there is no type to look up, so the binding stays even though the identifier
  // matches.
  Game::Extensions::GameContainerExtensions::UnBind("cycle", nullptr);
  EXPECT_TRUE(project.HasBinding<Game::Bootstrap::GameBootstrap>("cycle"));
  // The type matches but no binding has this identifier, so nothing is removed.
  Game::Extensions::GameContainerExtensions::UnBind("missing", asObject);
  EXPECT_TRUE(project.HasBinding<Game::Bootstrap::GameBootstrap>("cycle"));
  // Type and identifier both match now: "cycle" goes, while "other" stays although it holds the
  // same object.
  Game::Extensions::GameContainerExtensions::UnBind("cycle", asObject);
  EXPECT_FALSE(project.HasBinding<Game::Bootstrap::GameBootstrap>("cycle"));
  EXPECT_TRUE(project.HasBinding<Game::Bootstrap::GameBootstrap>("other"));
}

}  // namespace
