// The effect pool and its named-effect handles through the real engine: templates loaded from a
// content folder of the test's own, copies handed out, reused and taken back as the pool's rules say,
// handles that forget a copy once it ended, and the pool bound by its installer.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/resource_store.hpp"
#include "engine/assets/resources.hpp"
#include "engine/inject/injection.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/inject/di_container.hpp"
#include "framework/effects/effect_config.hpp"
#include "framework/effects/effect_installer.hpp"
#include "framework/effects/effect_manager.hpp"
#include "framework/effects/effects.hpp"
#include "framework/effects/multi_effect_config_component.hpp"
#include "framework/framework_types.hpp"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Quelvar::Core::Effects::EffectConfig;
using Quelvar::Core::Effects::EffectInstaller;
using Quelvar::Core::Effects::EffectManager;
using Quelvar::Core::Effects::EffectPlayer;
using Quelvar::Core::Effects::EffectProperty;
using Quelvar::Core::Effects::Effects;
using Quelvar::Core::Effects::MultiEffectConfigComponent;

constexpr float kFrame = 1.0f / 64.0f;

// A particle effect whose one system emits a burst of `lifetime`-second particles; a looping one
// plays until stopped, the other ends on its own after its first cycle.
std::string ParticleTemplate(const std::string& name, bool loop, float lifetime) {
  return R"({"name": ")" + name + R"(", "components": [
    {"type": "ParticleSystem", "fields": {"main": {"duration": 0.25, "loop": )" +
         (loop ? std::string("true") : std::string("false")) + R"(, "startLifetime": {"min": )" + std::to_string(lifetime) +
         R"(, "max": )" + std::to_string(lifetime) + R"(}, "startSpeed": {"min": 0, "max": 0}, "playOnAwake": false},
      "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 4}]}}},
    {"type": "ParticlePlayer", "fields": {"m_particles": ["#ParticleSystem"]}}]})";
}

class EffectPool : public ::testing::Test {
 protected:
  EffectPool() {
    engine::Log::SetConsoleOutput(false);
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("effect_pool_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    Write("Prefabs/Effects/Loop.prefab", ParticleTemplate("Loop", true, 0.5f));
    Write("Prefabs/Effects/Burst.prefab", ParticleTemplate("Burst", false, 0.25f));
    Write("Prefabs/Effects/Plain.prefab", R"({"name": "Plain", "components": []})");
    Write("Prefabs/Pool.prefab", R"({"name": "Pool", "components": [{"type": "Effects", "fields": {
      "m_effectsProperties": [{"m_effectName": "Loop", "m_isStatic": true, "m_staticCount": 2, "m_maxCount": 3}]}}]})");
    engine::ResourceStore::Current().SetContentRoot(root_.string());
  }
  ~EffectPool() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  // A pool at (5, 0, 0) that knows `properties`, and its manager.
  EffectManager& MakePool(std::vector<std::shared_ptr<EffectProperty>> properties) {
    GameObject* go = GameObject::Create("Pool");
    go->GetTransform().SetPosition({5, 0, 0});
    pool = go->AddComponent<Effects>();
    pool->SetEffectsProperties(std::move(properties));
    container = std::make_unique<engine::DiContainer>(world, nullptr, nullptr);
    container->BindInstance(std::shared_ptr<Effects>(pool, [](Effects*) {}));
    manager = std::make_shared<EffectManager>();
    manager->Inject(*container);
    return *manager;
  }
  static std::shared_ptr<EffectProperty> Property(const std::string& name, int maxCount, int staticCount = 0) {
    auto p = std::make_shared<EffectProperty>(name, maxCount);
    p->m_isStatic = staticCount > 0;
    p->m_staticCount = staticCount;
    return p;
  }
  EffectPlayer* Play(const std::string& name, Vector3 at = {}) {
    return manager->PlayEffect(name, nullptr, at, Quaternion::Identity());
  }
  std::vector<EffectPlayer*> Copies(const std::string& name) const {
    std::vector<EffectPlayer*> out;
    if (const auto* list = pool->CreatedEffects(name)) {
      for (const auto& h : *list) out.push_back(h.Get());
    }
    return out;
  }
  std::string LogText() const {
    std::string out;
    for (const auto& e : log.Entries()) out += e.message + "\n";
    return out;
  }

  std::filesystem::path root_;
  // What the tests' own end listeners write; declared before the world, whose teardown still raises
  // the ends of the copies it destroys.
  std::vector<std::string> order;
  bool firstEnded = false;
  engine::ScopedLogCapture log;
  engine::World world;
  Effects* pool = nullptr;
  std::unique_ptr<engine::DiContainer> container;
  std::shared_ptr<EffectManager> manager;
};

// The pool's reuse rules, each row a sequence of plays: which copy each play got (by the order the
// copies were made), and how many copies the effect has at the end.
TEST_F(EffectPool, HandsOutIdleCopiesFirstThenReusesTheOnePlayedLongestAgo) {
  struct Row {
    const char* what;
    int maxCount;
    int staticCount;
    int plays;
    int stopBeforeLast;  // index of a copy stopped before the last play (-1: none)
    std::vector<int> expected;  // copy index per play
    int copies;
  } rows[] = {
      {"maximum 1 restarts its one copy", 1, 0, 3, -1, {0, 0, 0}, 1},
      {"maximum 3 makes a third copy, then reuses the first played", 3, 0, 4, -1, {0, 1, 2, 0}, 3},
      {"an idle copy goes before a new one", 3, 0, 3, 0, {0, 1, 0}, 2},
      {"static copies above the maximum are all kept and reused oldest first", 2, 4, 6, -1, {0, 1, 2, 3, 0, 1}, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MakePool({Property("Loop", row.maxCount, row.staticCount)});
    std::vector<EffectPlayer*> made = Copies("Loop");
    ASSERT_EQ(static_cast<int>(made.size()), row.staticCount);
    std::vector<int> got;
    for (int i = 0; i < row.plays; ++i) {
      if (i == row.plays - 1 && row.stopBeforeLast >= 0) made[static_cast<std::size_t>(row.stopBeforeLast)]->Stop();
      EffectPlayer* player = Play("Loop", {static_cast<float>(i), 0, 0});
      ASSERT_NE(player, nullptr) << LogText();
      auto it = std::find(made.begin(), made.end(), player);
      if (it == made.end()) {
        made.push_back(player);
        it = made.end() - 1;
      }
      got.push_back(static_cast<int>(it - made.begin()));
      EXPECT_TRUE(player->IsPlaying());
      EXPECT_TRUE(player->GetGameObject().ActiveSelf());
      EXPECT_EQ(player->GetTransform().LocalPosition(), Vector3(static_cast<float>(i), 0, 0));
      world.StepFrames(1, kFrame);
    }
    EXPECT_EQ(got, row.expected);
    EXPECT_EQ(static_cast<int>(Copies("Loop").size()), row.copies);
  }
}

TEST_F(EffectPool, ARestartedCopyEndsBeforeItPlaysAgainAndFinishedCopiesComeBackNextFrame) {
  MakePool({Property("Loop", 1), Property("Burst", 2)});
  EffectPlayer* first = Play("Loop", {1, 0, 0});
  first->EndEffect.Add([&](EffectPlayer* p) { order.push_back("end at " + std::to_string(p->GetTransform().LocalPosition().x)); });
  EXPECT_EQ(Play("Loop", {2, 0, 0}), first);
  EXPECT_EQ(order, std::vector<std::string>{"end at 1.000000"});
  EXPECT_EQ(first->GetTransform().LocalPosition(), Vector3(2, 0, 0));

  // A burst plays its particles out; the frame after it stops playing, the pool has it back.
  EffectPlayer* burst = Play("Burst");
  burst->GetTransform().SetParent(&GameObject::Create("elsewhere")->GetTransform(), false);
  int frames = 0;
  while (burst->IsPlaying() && frames < 200) {
    world.StepFrames(1, kFrame);
    ++frames;
  }
  ASSERT_LT(frames, 200) << "the burst never ended";
  world.StepFrames(1, kFrame);
  EXPECT_FALSE(burst->GetGameObject().ActiveSelf());
  EXPECT_EQ(burst->GetTransform().Parent(), &pool->GetTransform());
  ASSERT_EQ(pool->ActiveEffects().size(), 1u);
  EXPECT_EQ(pool->ActiveEffects()[0].Get(), first);
}

TEST_F(EffectPool, StoppingAllActiveEffectsStopsEachAndEmptiesTheActiveList) {
  MakePool({Property("Loop", 3)});
  std::vector<EffectPlayer*> players = {Play("Loop"), Play("Loop"), Play("Loop")};
  ASSERT_EQ(pool->ActiveEffects().size(), 3u);
  manager->StopAllActiveEffects();
  EXPECT_TRUE(pool->ActiveEffects().empty());
  for (EffectPlayer* p : players) {
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_FALSE(p->GetGameObject().ActiveSelf());
  }
}

TEST_F(EffectPool, ADestroyedCopyLeavesThePoolForGood) {
  MakePool({Property("Loop", 2)});
  EffectPlayer* a = Play("Loop");
  EffectPlayer* b = Play("Loop");
  world.Destroy(&a->GetGameObject());
  world.StepFrames(1, kFrame);
  EXPECT_EQ(Copies("Loop"), std::vector<EffectPlayer*>{b});
  ASSERT_EQ(pool->ActiveEffects().size(), 1u);
  EXPECT_NE(Play("Loop"), b) << "a new copy replaces the destroyed one while under the maximum";
}

// What cannot play plays nothing, returns none and says which effect; a missing template is said once.
TEST_F(EffectPool, UnknownNamesAndBrokenTemplatesPlayNothingAndNameTheEffect) {
  MakePool({Property("Missing", 2), Property("Plain", 2)});
  struct Row {
    const char* name;
    const char* logged;
  } rows[] = {
      {"Nowhere", "Effect not found: \"Nowhere\""},
      {"Missing", "Effect prefab not found: Prefabs/Effects/Missing"},
      {"Plain", "Prefabs/Effects/Plain has no EffectPlayer"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Play(row.name), nullptr);
    EXPECT_EQ(Play(row.name), nullptr);
    const std::string text = LogText();
    EXPECT_NE(text.find(row.logged), std::string::npos) << text;
  }
  const std::string text = LogText();
  EXPECT_EQ(text.find("Prefabs/Effects/Missing"), text.rfind("Prefabs/Effects/Missing")) << "said once: " << text;
  EXPECT_TRUE(pool->ActiveEffects().empty());
}

TEST_F(EffectPool, AHandlePlaysAtItsParentAndForgetsACopyOnceItEnded) {
  MakePool({Property("Loop", 1), Property("Burst", 2)});
  GameObject* anchor = GameObject::Create("anchor");
  anchor->GetTransform().SetPosition({2, 3, 0});
  EffectConfig handle("Burst", &anchor->GetTransform());
  handle.SetEffectManager(manager);

  // At the parent's place in the world, though it stays under the pool (which sits at x 5).
  EffectPlayer* first = handle.PlayEffectInPos();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTransform().Parent(), &pool->GetTransform());
  EXPECT_EQ(first->GetTransform().Position(), Vector3(2, 3, 0));
  EXPECT_TRUE(handle.IsPlaying());

  // A second play stops the first before it plays.
  first->EndEffect.Add([&](EffectPlayer*) { firstEnded = true; });
  EffectPlayer* second = handle.PlayEffectInPos();
  EXPECT_TRUE(firstEnded);
  EXPECT_EQ(second, first) << "the stopped copy was idle again";

  // Under the parent, at its origin.
  EffectPlayer* inParent = handle.PlayEffectInParent();
  EXPECT_EQ(inParent->GetTransform().Parent(), &anchor->GetTransform());
  EXPECT_EQ(inParent->GetTransform().Position(), Vector3(2, 3, 0));

  // The copy ends and the pool lends it to another handle: the first handle has forgotten it.
  inParent->Stop();
  EXPECT_FALSE(handle.IsPlaying());
  EffectConfig other("Burst", &anchor->GetTransform());
  other.SetEffectManager(manager);
  EffectPlayer* lent = other.PlayEffectInPos();
  EXPECT_EQ(lent, inParent);
  handle.StopEffect();
  handle.FadeEffect();
  EXPECT_TRUE(lent->IsPlaying()) << "the old handle acted on a copy lent to another";
  EXPECT_TRUE(other.IsPlaying());
}

TEST_F(EffectPool, HandlesWithoutANameOrParentPlayNothing) {
  MakePool({Property("Burst", 2)});
  GameObject* anchor = GameObject::Create("anchor");
  EffectConfig unnamed("", &anchor->GetTransform());
  unnamed.SetEffectManager(manager);
  EXPECT_EQ(unnamed.PlayEffectInPos(), nullptr);
  EXPECT_EQ(unnamed.PlayEffectInParent(), nullptr);

  EffectConfig orphan("Burst", &anchor->GetTransform());
  orphan.SetEffectManager(manager);
  world.Destroy(anchor);
  world.StepFrames(1, kFrame);
  EXPECT_EQ(orphan.PlayEffectInParent(), nullptr);
  EXPECT_NE(LogText().find("Effect \"Burst\" not played: its parent is gone"), std::string::npos) << LogText();
  EXPECT_TRUE(pool->ActiveEffects().empty());

  // Several handles: one entry each, none for the unnamed one.
  GameObject* holder = GameObject::Create("holder");
  auto* multi = holder->AddComponent<MultiEffectConfigComponent>();
  multi->m_effects = {EffectConfig("Burst", &holder->GetTransform()), EffectConfig("", &holder->GetTransform())};
  for (auto& e : multi->m_effects) e.SetEffectManager(manager);
  std::vector<EffectPlayer*> played = multi->PlayEffectInParent();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_NE(played[0], nullptr);
  EXPECT_EQ(played[1], nullptr);
  EXPECT_TRUE(multi->IsPlaying());
  multi->StopEffect();
  EXPECT_FALSE(multi->IsPlaying());
}

// The installer binds the pool on a copy of its template and makes the manager with the container,
// which makes the static copies at once; a handle with no manager finds the project's.
TEST_F(EffectPool, TheInstallerMakesThePoolAndItsStaticCopiesWithTheContainer) {
  GameObject* context = GameObject::Create("context");
  auto* installer = context->AddComponent<EffectInstaller>();
  installer->effects = engine::Resources::Load<engine::Prefab>("Prefabs/Pool");
  ASSERT_NE(installer->effects, nullptr);
  engine::DiContainer& project = engine::Injection::Current().Project();
  installer->InstallBindings(project);
  project.MakeEager();
  Effects* made = project.TryResolve<Effects>();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->CreatedEffects("Loop"), nullptr);
  EXPECT_EQ(made->CreatedEffects("Loop")->size(), 2u);

  GameObject* anchor = GameObject::Create("anchor");
  EffectConfig handle("Loop", &anchor->GetTransform());
  EffectPlayer* player = handle.PlayEffectInParent();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player, (*made->CreatedEffects("Loop"))[1].Get()) << "played copies move to the end of the list";
}

}  // namespace
