// Smaller pieces of the core: handles, random numbers, address checks, object pools, argument
// arrays, cancellation, start-up hooks and the system language.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <unordered_set>

#include "engine/core/args.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object_pool.hpp"
#include "engine/core/system_language.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

TEST(Handle, SeesTargetsDieWhenDestroyedNotWhenFreed) {
  World world;
  GameObject* go = world.CreateGameObject("go");
  struct C : Component {};
  auto* c = go->AddComponent<C>();
  Handle<GameObject> hg(go);
  Handle<C> hc(c);
  // Converting to a handle of the base component type keeps the same target, so base must die
  // together with hc.
  Handle<Component> base = hc;
  EXPECT_EQ(hc.Get(), c);
  EXPECT_EQ(base, hc);
  // Destroy alone must turn all three handles dead. The checks before the Step already see null,
  // although the objects are not freed until the Step runs.
  world.Destroy(go);
  EXPECT_FALSE(hg);
  EXPECT_EQ(hc.Get(), nullptr);
  EXPECT_FALSE(base.IsAlive());
  world.Step(0.01f);
  EXPECT_FALSE(hg.IsAlive());
}

TEST(Handle, EqualityIsIdentityOfTheTargetAliveOrDead) {
  World world;
  struct C : Component {};
  GameObject* a = world.CreateGameObject("a");
  GameObject* b = world.CreateGameObject("b");
  C* ca = a->AddComponent<C>();
  Handle<C> typed(ca);
  Handle<Component> base(ca);
  Handle<Component> other(b->AddComponent<C>());
  EXPECT_EQ(typed, base) << "one target through two handle types";
  EXPECT_NE(base, other);
  EXPECT_EQ(Handle<C>(), Handle<Component>()) << "two empty handles";
  EXPECT_NE(Handle<Component>(), base);
  // The set holds a base handle and is asked for a typed one, which is converted first, so the
  // lookup checks that both hash and equality survive the conversion.
  std::unordered_set<Handle<Component>> set{base};
  EXPECT_EQ(set.count(typed), 1u) << "equal handles hash alike";

  // Identity has to outlast the target. If equality compared what Get returns, the dead typed
  // handle would give null and wrongly equal an empty one.
  world.Destroy(a);
  world.Step(0.01f);  // a and its component are freed
  EXPECT_EQ(typed, base) << "a dead target is still itself";
  EXPECT_NE(typed, Handle<C>()) << "a dead handle is not an empty one";
  EXPECT_NE(base, other);
}

TEST(Handle, DereferencingADeadOrEmptyHandleIsACheckedError) {
  World world;
  struct C : Component {
    int value = 7;
  };
  GameObject* go = world.CreateGameObject("go");
  Handle<C> h(go->AddComponent<C>());
  EXPECT_EQ(h->value, 7);
  EXPECT_EQ((*h).value, 7);
  world.Destroy(go);
  // One handle whose target has died and one that never had a target must behave the same way.
  const Handle<C> cases[] = {h, Handle<C>()};
  for (const Handle<C>& dead : cases) {
    EXPECT_EQ(dead.Get(), nullptr) << "Get stays the way to ask";
#ifdef NDEBUG
    // With NDEBUG a bad dereference throws and logs one line, so -> and * together give two. The
    // capture is made inside the loop, which starts the count afresh for each handle.
    ScopedLogCapture log;
    EXPECT_THROW((void)dead->value, DeadHandleError);
    EXPECT_THROW((void)(*dead).value, DeadHandleError);
    EXPECT_EQ(log.Count("A dead or empty handle was dereferenced"), 2);
#else
    // Without NDEBUG the process itself ends. EXPECT_DEATH runs the statement in a child process
    // and matches the text against its error output, so the loop can go on.
    EXPECT_DEATH((void)dead->value, "dead or empty handle was dereferenced");
    EXPECT_DEATH((void)(*dead).value, "dead or empty handle was dereferenced");
#endif
  }
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  Random a(7), b(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its upper bound: 3 to 8 yields 3, 4, 5, 6 and 7, which are the
    // five values counted after the loop. The float range may touch its upper bound.
    int x = a.Range(3, 8);
    EXPECT_EQ(x, b.Range(3, 8));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 8);
    seen.insert(x);
    float f = a.Range(-1.0f, 1.0f);
    // The result is dropped, but the draw is needed: both generators must consume the same
    // sequence, or the next integers would no longer match.
    b.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 5u) << "every value of the range comes up";
  // An empty or reversed range returns its first argument instead of failing.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(Random, TheSharedGeneratorBelongsToTheWorld) {
  WorldOptions options;
  options.randomSeed = 99;
  World first(options);
  int x = Random::Shared().Range(0, 1000000);
  // Making a world with a seed restarts the shared generator, even while the first world still
  // lives. Without that, this draw would be the second of the sequence and would hardly equal x.
  World second(options);
  EXPECT_EQ(Random::Shared().Range(0, 1000000), x);
}

struct UrlCase {
  const char* url;
  bool opens;
};

class OpenUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrl, OnlyWebAndStoreAddressesPass) {
  ScopedLogCapture capture;
  World world;
  auto opener = std::make_shared<RecordingUrlOpener>();
  // The recording opener stands in for the real one, so the test can compare exactly which
  // addresses got through. It must be in place before OpenURL is called.
  world.App().urlOpener = opener;
  EXPECT_EQ(Application::OpenURL(GetParam().url), GetParam().opens);
  EXPECT_EQ(opener->Opened(), GetParam().opens ? std::vector<std::string>{GetParam().url} : std::vector<std::string>{})
      << "a refused address never reaches the opener";
  // An accepted address logs no warning and a refused one logs exactly one.
  EXPECT_EQ(capture.Warnings(), GetParam().opens ? 0 : 1);
  if (!GetParam().opens) EXPECT_EQ(capture.Count("Refused to open"), 1) << "the refusal names itself";
}

INSTANTIATE_TEST_SUITE_P(Schemes, OpenUrl,
                         ::testing::Values(UrlCase{"https://example.org/privacy-policy", true},
                                           UrlCase{"http://example.org", true},
                                           UrlCase{"market://details?id=com.studio.puzzle", true},
                                           UrlCase{"HTTPS://EXAMPLE.ORG", true}, UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false}, UrlCase{"intent://x", false},
                                           UrlCase{"", false}, UrlCase{"https:", false}, UrlCase{"market:", false},
                                           UrlCase{" https://example.org", false}, UrlCase{"httpsx://example.org", false},
                                           UrlCase{"ftp://example.org", false}, UrlCase{"tel:+123", false},
                                           UrlCase{"example.org/https://", false}));

TEST(ApplicationInfo, VersionAndIdentifierComeFromTheBuild) {
  // The version is the CMake project's; the identifier the build's setting (a reverse domain name).
  World world;
  // The version is read from the build script at run time, so the test holds no copy that would
  // need changing with each release.
  std::ifstream in(std::string(PUZZLE_SOURCE_DIR) + "/CMakeLists.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(project\(puzzle VERSION ([0-9.]+))")));
  EXPECT_EQ(Application::Version(), m[1].str());
  // The whole identifier must match: at least two parts joined by dots, each starting with a
  // lower-case letter. For example, a.b1 passes, while a single word or A.b does not.
  EXPECT_TRUE(std::regex_match(Application::Identifier(), std::regex(R"([a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+)")))
      << Application::Identifier();
  WorldOptions options;
  options.app.version = "2.3.4";
  // The version given to the newer world wins over the build's, though the first world is still
  // alive.
  World other(options);
  EXPECT_EQ(Application::Version(), "2.3.4") << "a host or a test may still give its own";
}

TEST(ObjectPool, ReusesReleasedItemsCatchesDoubleReturnsAndCapsItsSize) {
  ScopedLogCapture capture;
  int created = 0, destroyed = 0;
  // The factory numbers its items from 1, so created also counts how often the pool had to make a
  // new one.
  ObjectPool<int*> pool([&] { return new int(++created); }, {}, {},
                        [&](int*& p) {
                          ++destroyed;
                          delete p;
                        },
                        true, 2, 2);
  int* a = pool.Get();
  int* b = pool.Get();
  int* c = pool.Get();
  // The first return is accepted. The second finds a already idle, so it returns false, logs the
  // one error and leaves the pool as it was.
  EXPECT_TRUE(pool.Release(a));
  EXPECT_FALSE(pool.Release(a));
  EXPECT_EQ(capture.Errors(), 1);
  // The only idle item is handed out again, so the factory does not run a fourth time.
  EXPECT_EQ(pool.Get(), a);
  pool.Release(a);
  pool.Release(b);
  pool.Release(c);  // beyond the maximum size: destroyed
  // Three items exist. The first two returned fill the pool and c is destroyed, which leaves two
  // idle and two in all. Clear then destroys those, so destroyed reaches 3 and equals created: no
  // item leaks.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(pool.CountInactive(), 2);
  EXPECT_EQ(pool.CountAll(), 2);
  pool.Clear();
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(created, 3);
}

TEST(Args, CheckedCastsTellTheTypeOfEachValue) {
  // The string literal is stored as a std::string, which is the type it must be asked for by.
  Args args = Args::Of(3, "text", 2.5f);
  EXPECT_EQ(args.Size(), 3u);
  ASSERT_NE(args.TryGet<int>(0), nullptr);
  EXPECT_EQ(*args.TryGet<int>(0), 3);
  ASSERT_NE(args.TryGet<std::string>(1), nullptr);
  EXPECT_EQ(*args.TryGet<std::string>(1), "text");
  // A float is not converted to int, and an index past the three values is not an error. Both give
  // null, so the caller cannot tell them apart by the result.
  EXPECT_EQ(args.TryGet<int>(2), nullptr);
  EXPECT_EQ(args.TryGet<int>(5), nullptr);
}

TEST(Cancellation, CallbacksRunOnceAndLinkedSourcesFollow) {
  CancellationTokenSource a;
  auto linked = CancellationTokenSource::CreateLinked({a.Token()});
  int calls = 0;
  auto reg = linked->Token().Register([&] { ++calls; });
  // The cancel travels from a to the linked source and runs the callback before Cancel returns,
  // with no frame loop involved. The repeated call must not run it again.
  a.Cancel();
  a.Cancel();
  EXPECT_TRUE(linked->IsCancellationRequested());
  EXPECT_EQ(calls, 1);
  int late = 0;
  auto lateReg = a.Token().Register([&] { ++late; });
  EXPECT_EQ(late, 1) << "registering on a cancelled token runs at once";
  EXPECT_FALSE(CancellationToken::None().IsCancellationRequested());
}

TEST(StartupHooks, RunAroundTheFirstSceneInOrder) {
  WorldOptions options;
  options.firstScene = "PreLoader";
  World world(options);
  std::vector<std::string> order;
  world.Scenes().Register("PreLoader", [&](Scene&) { order.push_back("scene"); });
  // The hooks are registered out of order on purpose, so the expected sequence can only come from
  // the moment each one names.
  world.Startup().Register(StartupMoment::AfterSceneLoad, "after", [&] { order.push_back("after"); });
  world.Startup().Register(StartupMoment::BeforeSplashScreen, "splash", [&] { order.push_back("splash"); });
  world.Startup().Register(StartupMoment::BeforeSceneLoad, "before", [&] {
    order.push_back("before");
    throw std::runtime_error("hook broke");  // logged; the start goes on
  });
  ScopedLogCapture capture;
  // Boot runs the two early moments, builds the scene named in firstScene, then runs the late
  // hook. The scene's builder therefore has to be registered before this call.
  world.Boot();
  EXPECT_EQ(order, (std::vector<std::string>{"splash", "before", "scene", "after"}));
  EXPECT_EQ(capture.Count("hook broke"), 1);
  EXPECT_TRUE(world.Scenes().IsLoaded("PreLoader"));
}

TEST(SystemLanguage, FromLocaleAndNames) {
  // The encoding after the dot does not matter. For Chinese the region decides the script, and the
  // plain C locale names no language.
  EXPECT_EQ(SystemLanguageFromLocale("ru_RU.UTF-8"), SystemLanguage::Russian);
  EXPECT_EQ(SystemLanguageFromLocale("zh_TW"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(SystemLanguageFromLocale("zh_CN"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(SystemLanguageFromLocale("C"), SystemLanguage::Unknown);
  // Turning a language into its name and back must give the same value, so the two functions have
  // to agree on the spelling.
  EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(SystemLanguage::Portuguese)), SystemLanguage::Portuguese);
}

}  // namespace
