// Injection at scene load: the project context's installers fill the project container once, a
// scene's installers fill that scene's container, and every injectable component of a loading scene
// is injected before anything in it wakes.

#include <gtest/gtest.h>

#include "engine/assets/data_layer.hpp"
#include "engine/inject/di_container.hpp"
#include "engine/inject/injection.hpp"
#include "engine/inject/installer.hpp"
#include "support/data_test.hpp"
#include "support/temp_dir.hpp"

using namespace engine;

namespace {

struct Panels {
  // Shows how often the project's bindings were built: it must stay at 1 however many scenes are
  // loaded. The fixture resets it for each test.
  inline static int made = 0;
  Panels() { ++made; }
};
// Bound only by SceneInstaller, so whether it can be resolved tells which container answered.
struct LevelCycle {};

class Boot : public Component, public Injectable {
 public:
  std::string label;
  Panels* panels = nullptr;
  std::string sawOnAwake;
  // The label is set only in the data of Boot.prefab. Finding it on the resolved component proves
  // that the copy came from the template and not from a plain construction.
  void VisitFields(FieldVisitor& v) override { v.Field("label", label); }
  void Inject(DiContainer& c) override { panels = &c.Resolve<Panels>(); }
  void Awake() override { sawOnAwake = panels ? "injected" : "not injected"; }
};

// Binds the panel manager eagerly and the bootstrap from its template, as the game's installers do.
class ProjectInstaller : public Installer {
 public:
  std::shared_ptr<Prefab> boot;
  // The data gives this field as the name "Boot", and the data layer turns it into the prefab
  // before InstallBindings hands it to the binding.
  void VisitFields(FieldVisitor& v) override { v.Field("boot", boot); }
  void InstallBindings(DiContainer& c) override {
    c.Bind<Panels>().Eager();
    c.Bind<Boot>().FromTemplate(boot);
  }
};

class SceneInstaller : public Installer {
 public:
  void InstallBindings(DiContainer& c) override { c.Bind<LevelCycle>(); }
};

class Starter : public Component, public Injectable {
 public:
  Boot* boot = nullptr;
  Panels* panels = nullptr;
  LevelCycle* cycle = nullptr;
  std::string sawOnAwake;
  void Inject(DiContainer& c) override {
    // These two have to exist in every scene, so Resolve is used and a missing one fails the
    // injection. LevelCycle depends on the scene, so it is asked for with TryResolve, and null is
    // a normal answer.
    boot = &c.Resolve<Boot>();
    panels = &c.Resolve<Panels>();
    cycle = c.TryResolve<LevelCycle>();
  }
  void Awake() override { sawOnAwake = boot && panels ? "injected" : "not injected"; }
};

class InjectSceneTest : public enginetest::DataTest {
 protected:
  InjectSceneTest() {
    Panels::made = 0;
    // The files below name components by these strings, so the types have to be registered before
    // anything is loaded from them.
    TypeRegistry::RegisterComponent<Boot>("Boot");
    TypeRegistry::RegisterComponent<ProjectInstaller>("ProjectInstaller");
    TypeRegistry::RegisterComponent<SceneInstaller>("SceneInstaller");
    TypeRegistry::RegisterComponent<Starter>("Starter");
    dir.Write("ProjectContext.prefab", R"({"name": "ProjectContext", "components": [{"type": "ProjectInstaller", "fields": {"boot": "Boot"}}]})");
    dir.Write("Boot.prefab", R"({"name": "GameBootstrap", "components": [{"type": "Boot", "fields": {"label": "from its template"}}]})");
    dir.Write("Scenes/PreLoader.scene", R"({"objects": [{"name": "Preloader", "components": [{"type": "Starter"}]}]})");
    dir.Write("Scenes/Main.scene",
              R"({"objects": [{"name": "Installers", "components": [{"type": "SceneInstaller"}]}, {"name": "Ui", "components": [{"type": "Starter"}]}]})");
    // Comes after the files are written. The settings give the data folder, the folder of the
    // scenes within it and the name of the project context prefab.
    InstallDataLayer(world, DataLayerSettings{dir.Path(), "Scenes", "ProjectContext"});
  }
  // Looks only at the scene's root objects and returns null when none has the name. The scene has
  // to be loaded, since the result of the lookup is used directly.
  Starter* StarterIn(const char* scene, const char* object) {
    Scene* s = world.Scenes().GetSceneByName(scene);
    for (GameObject* root : s->RootObjects()) {
      if (root->Name() == object) return root->GetComponent<Starter>();
    }
    return nullptr;
  }
  enginetest::TempDir dir;
};

TEST_F(InjectSceneTest, SceneComponentsAreInjectedFromTheProjectContextBeforeTheyWake) {
  world.Boot();  // the project context is built before the first scene loads
  // The eager binding has made its instance although no scene has asked for it yet.
  EXPECT_EQ(Panels::made, 1);
  ASSERT_TRUE(world.Scenes().LoadScene("PreLoader"));
  Starter* starter = StarterIn("PreLoader", "Preloader");
  ASSERT_TRUE(starter);
  EXPECT_EQ(starter->sawOnAwake, "injected");
  ASSERT_TRUE(starter->boot);
  EXPECT_EQ(starter->boot->label, "from its template");
  EXPECT_EQ(starter->boot->sawOnAwake, "injected");
  EXPECT_EQ(starter->cycle, nullptr);  // bound only in "Main"
  // The bootstrap is its own root: it was not placed under the object that asked for it, so
  // unloading that object's scene does not take it along.
  EXPECT_EQ(&starter->boot->GetGameObject().GetTransform().Root(), &starter->boot->GetGameObject().GetTransform());
  EXPECT_EQ(starter->boot->GetGameObject().GetScene(), &world.Scenes().KeptScene());
  EXPECT_EQ(Panels::made, 1);
}

TEST_F(InjectSceneTest, ASceneWithInstallersHasItsOwnContainerWhileItIsLoaded) {
  // Boot was not called here, so loading the first scene has to build the project context by
  // itself.
  ASSERT_TRUE(world.Scenes().LoadScene("PreLoader"));
  Boot* boot = StarterIn("PreLoader", "Preloader")->boot;
  ASSERT_TRUE(world.Scenes().LoadScene("Main"));  // unloads "PreLoader"
  Starter* ui = StarterIn("Main", "Ui");
  ASSERT_TRUE(ui);
  // Main has an installer, so its starter finds the LevelCycle there and still gets the shared
  // bootstrap through the parent container.
  EXPECT_NE(ui->cycle, nullptr);
  EXPECT_EQ(ui->boot, boot);  // the kept bootstrap outlives "PreLoader"
  Scene* main = world.Scenes().GetSceneByName("Main");
  Injection& injection = Injection::Current();
  EXPECT_NE(&injection.ContainerOf(main), &injection.Project());
  // What a scene binds stays in its own container and is not visible from the project's.
  EXPECT_EQ(injection.Project().TryResolve<LevelCycle>(), nullptr);

  world.Scenes().LoadScene("PreLoader");
  // ContainerOf answers with the project container for any scene that has none of its own, so
  // equality here means that Main's container is gone.
  EXPECT_EQ(&injection.ContainerOf(main), &injection.Project());  // dropped with the scene
  EXPECT_EQ(StarterIn("PreLoader", "Preloader")->cycle, nullptr);
}

TEST_F(InjectSceneTest, ScenesBuiltInCodeAreInjectedToo) {
  // The components are added one after another inside this function, yet the starter needs the
  // installer's binding. Installing, injecting and waking therefore wait until the function has
  // returned.
  world.Scenes().Register("Coded", [](Scene& s) {
    s.CreateGameObject("installers")->AddComponent<SceneInstaller>();
    s.CreateGameObject("starter")->AddComponent<Starter>();
  });
  ASSERT_TRUE(world.Scenes().LoadScene("Coded"));
  Starter* starter = StarterIn("Coded", "starter");
  EXPECT_EQ(starter->sawOnAwake, "injected");
  EXPECT_NE(starter->cycle, nullptr);
}

TEST_F(InjectSceneTest, AFailedInjectionIsLoggedAndTheSceneStillLoads) {
  // Nothing binds LevelCycle in this scene, so Resolve throws from Inject. The type is added
  // directly in code and needs no registered name.
  struct Needy : Component, Injectable {
    bool woke = false;
    void Inject(DiContainer& c) override { c.Resolve<LevelCycle>(); }
    void Awake() override { woke = true; }
  };
  world.Scenes().Register("Lonely", [](Scene& s) { s.CreateGameObject("needy")->AddComponent<Needy>(); });
  Scene* scene = world.Scenes().LoadScene("Lonely");
  ASSERT_TRUE(scene);
  // The loader has to catch the error for each component and carry on. The component wakes without
  // its dependency, so an Awake must not take for granted that injection succeeded.
  EXPECT_TRUE(scene->RootObjects()[0]->GetComponent<Needy>()->woke);
  EXPECT_TRUE(log.Contains("Dependency injection into needy")) << LogText();
  EXPECT_TRUE(log.Contains("nothing is bound as")) << LogText();
}

}  // namespace
