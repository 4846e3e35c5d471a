// The dependency-injection container: bindings by type and identifier, cached and transient
// instances made lazily or eagerly, instances given or made by a function, components of new template
// copies, parents, removal, and the failures a resolve can meet.

#include <gtest/gtest.h>

#include "engine/inject/di_container.hpp"
#include "support/data_test.hpp"

using namespace engine;

namespace {

struct Service {
  Service() { ++made; }
  // Shared by all instances, so it counts constructions across containers and tests. The fixture
  // sets it back to 0 before each test.
  inline static int made = 0;
  int value = 0;
};

// A plain object that the container injects when it makes it.
struct Manager : Injectable {
  Service* service = nullptr;
  // Resolve returns a reference or throws InjectionError, so the pointer is never null once this
  // has finished.
  void Inject(DiContainer& c) override { service = &c.Resolve<Service>(); }
};

// Needs itself: a cycle.
struct Loop : Injectable {
  void Inject(DiContainer& c) override { c.Resolve<Loop>(); }
};

// A component on a template: records whether it was injected before it woke.
class Bootstrap : public Component, public Injectable {
 public:
  Service* service = nullptr;
  std::string sawOnAwake;
  void Inject(DiContainer& c) override { service = &c.Resolve<Service>(); }
  // Runs once, when the object wakes, and keeps what it saw. An injection that came later would
  // fill the pointer but could not change this text.
  void Awake() override { sawOnAwake = service ? "injected" : "not injected"; }
};

class ContainerTest : public enginetest::DataTest {
 protected:
  ContainerTest() {
    Service::made = 0;
    TypeRegistry::RegisterComponent<Bootstrap>("InjectTestBootstrap");
  }
  // Declared in the derived fixture, so it is destroyed before the members of the base class.
  DiContainer container{world};
};

TEST_F(ContainerTest, ResolvesByTypeAndByIdentifier) {
  // A binding's key is the type together with the identifier, so the two int bindings stand side
  // by side. Without an identifier a binding answers only a request without one.
  container.BindInstance(std::make_shared<int>(1));
  container.BindInstance(std::make_shared<int>(2), "columns");
  container.Bind<std::string>("title").FromInstance(std::make_shared<std::string>("Puzzle"));
  EXPECT_EQ(container.Resolve<int>(), 1);
  EXPECT_EQ(container.Resolve<int>("columns"), 2);
  EXPECT_EQ(container.Resolve<std::string>("title"), "Puzzle");
  EXPECT_EQ(container.TryResolve<int>("rows"), nullptr);
  EXPECT_EQ(container.TryResolve<std::string>(), nullptr);
  EXPECT_EQ(log.Entries().size(), 0u);  // asking for what is not bound is not an error
  // Resolve throws where TryResolve returns null. The message has to name both the type and the
  // identifier, because either can be the wrong half of the key.
  try {
    container.Resolve<int>("rows");
    ADD_FAILURE() << "no error";
  } catch (const InjectionError& e) {
    EXPECT_NE(std::string(e.what()).find("nothing is bound as int with the identifier 'rows'"), std::string::npos) << e.what();
  }
}

TEST_F(ContainerTest, CachedInstancesAreMadeOnceOnFirstUseEagerOnesAtOnce) {
  container.Bind<Service>();
  container.Bind<Manager>().Eager();
  // Bind only records how to make the instance, even for an eager binding. Nothing is constructed
  // until MakeEager or the first resolve.
  EXPECT_EQ(Service::made, 0);
  container.MakeEager();
  // The eager manager was made, and with it the service it needs.
  EXPECT_EQ(Service::made, 1);
  Manager& m = container.Resolve<Manager>();
  // The manager's pointer and a later resolve give the same address, so injection draws on the
  // same cached instance as direct requests.
  EXPECT_EQ(m.service, &container.Resolve<Service>());
  EXPECT_EQ(&container.Resolve<Manager>(), &m);
  EXPECT_EQ(Service::made, 1);
}

TEST_F(ContainerTest, TransientBindingsMakeOneInstancePerResolve) {
  container.Bind<Service>().Transient();
  Service* a = container.TryResolve<Service>();
  Service* b = container.TryResolve<Service>();
  EXPECT_NE(a, b);
  EXPECT_EQ(Service::made, 2);
}

TEST_F(ContainerTest, FactoriesUseOtherBindings) {
  container.BindInstance(std::make_shared<int>(7), "seed");
  // The function receives the container and can resolve what it needs from it: the seed 7 is
  // doubled to 14.
  container.Bind<Service>().FromMethod([](DiContainer& c) {
    auto s = std::make_shared<Service>();
    s->value = c.Resolve<int>("seed") * 2;
    return s;
  });
  EXPECT_EQ(container.Resolve<Service>().value, 14);
}

TEST_F(ContainerTest, AChildAsksItsParentAndRemovalIsLocal) {
  container.Bind<Service>();
  // The child keeps a pointer to its parent, so the parent has to outlive it. A request that the
  // child cannot answer goes up; one that the parent cannot answer does not come down.
  DiContainer child(world, &container);
  child.BindInstance(std::make_shared<int>(5));
  EXPECT_EQ(&child.Resolve<Service>(), &container.Resolve<Service>());
  EXPECT_TRUE(child.HasBinding<Service>());
  EXPECT_FALSE(container.HasBinding<int>());
  // HasBinding looks through the parent, Unbind does not. This returns false although the line
  // before the parent check found a binding, and the parent keeps it.
  EXPECT_FALSE(child.Unbind<Service>());
  EXPECT_TRUE(container.Unbind<Service>());
  EXPECT_EQ(child.TryResolve<Service>(), nullptr);
  EXPECT_TRUE(child.Unbind(typeid(int), ""));
  EXPECT_FALSE(child.HasBinding<int>());
}

TEST_F(ContainerTest, BindingAgainReplacesWithAWarning) {
  container.BindInstance(std::make_shared<int>(1), "k");
  container.BindInstance(std::make_shared<int>(2), "k");
  EXPECT_EQ(container.Resolve<int>("k"), 2);
  // The second binding wins and the test still passes through, but exactly one warning is logged,
  // since a repeated key may be a mistake.
  EXPECT_EQ(log.Warnings(), 1);
}

TEST_F(ContainerTest, AComponentBoundByReferenceEndsWithIt) {
  GameObject* go = world.CreateGameObject("holder");
  auto* boot = go->AddComponent<Bootstrap>();
  // The container gets a reference and does not own the component. The world may destroy it at any
  // time, so each resolve has to check that it still exists.
  container.Bind<Bootstrap>().FromInstance(*boot);
  EXPECT_EQ(container.TryResolve<Bootstrap>(), boot);
  world.Destroy(go);
  EXPECT_EQ(container.TryResolve<Bootstrap>(), nullptr);
  EXPECT_TRUE(log.Contains("has been destroyed")) << LogText();
}

TEST_F(ContainerTest, ACycleIsAnErrorNotACrash) {
  container.Bind<Loop>();
  // The container has to notice that Loop is already being made when its own Inject asks for it.
  // Otherwise the two calls would repeat until the stack ran out.
  EXPECT_EQ(container.TryResolve<Loop>(), nullptr);
  EXPECT_TRUE(log.Contains("circular dependency")) << LogText();
}

TEST_F(ContainerTest, TemplateCopyIsMadeOnceInjectedBeforeItWakesAndKept) {
  // A detached object belongs to no scene, so its component does not wake. Ownership then moves
  // into the prefab, and root must not be used afterwards.
  auto root = GameObject::CreateDetached(world, "GameBootstrap");
  root->AddComponent<Bootstrap>();
  auto boot = std::make_shared<Prefab>(std::move(root));
  container.Bind<Service>();
  container.Bind<Bootstrap>().FromTemplate(boot);
  // Binding a template makes no copy yet; the count of kept roots goes to 1 only with the first
  // resolve.
  EXPECT_EQ(world.Scenes().KeptScene().RootCount(), 0);

  Bootstrap* made = container.TryResolve<Bootstrap>();
  ASSERT_TRUE(made);
  // Injection has to come between copying and waking, because Awake may already use the service.
  EXPECT_EQ(made->sawOnAwake, "injected");
  EXPECT_EQ(made->GetGameObject().Name(), "GameBootstrap(Clone)");
  EXPECT_EQ(made->GetGameObject().GetScene(), &world.Scenes().KeptScene());
  EXPECT_EQ(container.TryResolve<Bootstrap>(), made);
  EXPECT_EQ(world.Scenes().KeptScene().RootCount(), 1);
  // The template itself stays asleep and un-injected.
  EXPECT_EQ(boot->Root().GetComponent<Bootstrap>()->service, nullptr);
}

TEST_F(ContainerTest, TemplateWithoutTheComponentIsRefused) {
  auto boot = std::make_shared<Prefab>(GameObject::CreateDetached(world, "Empty"));
  container.Bind<Bootstrap>().FromTemplate(boot);
  EXPECT_EQ(container.TryResolve<Bootstrap>(), nullptr);
  EXPECT_TRUE(log.Contains("the template 'Empty' has no component of the bound type")) << LogText();
  // Checked after a full frame, so that the copy made for the refused binding is not left behind
  // among the kept objects.
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(world.Scenes().KeptScene().RootCount(), 0);
}

}  // namespace
