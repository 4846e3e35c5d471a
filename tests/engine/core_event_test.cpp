// Events: ordered multicast with a snapshot per raise, identity-based removal, owner-bound handlers,
// and the exception boundary around each handler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

// Handlers append to a log or raise a counter, and each test compares the outcome after Invoke.
// They are subscribed as an object with a member pointer, a Delegate, a lambda or a plain
// function, and removal needs something that compares equal to what was added. Tests that expect
// log entries open a ScopedLogCapture before running the code that writes them. Listeners hold a
// pointer to the test's own vector, which must outlive the calls.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
};

TEST(Event, HandlersRunInSubscriptionOrder) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> ev;
  // b goes in before a, so an order by name would not pass.
  ev.Add(&b, &Listener::OnValue);
  ev.Add(&a, &Listener::OnValue);
  ev += [&](int v) { log.push_back("lambda:" + std::to_string(v)); };
  ev.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b:1", "a:1", "lambda:1"}));
}

TEST(Event, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  std::vector<std::string> log;
  Event<> ev;
  Delegate<void()> second = [&] { log.push_back("second"); };
  Delegate<void()> added = [&] { log.push_back("added"); };
  // Declared before it is assigned, so that the lambda can capture the variable by reference and
  // find the finished delegate in it when it runs.
  Delegate<void()> self;
  self = [&] {
    log.push_back("self");
    ev.Remove(self);    // removes itself
    ev.Remove(second);  // and a later handler, which still runs in this raise
    ev.Add(added);      // runs from the next raise on
  };
  ev.Add(self);
  ev.Add(second);
  ev.Invoke();
  log.push_back("--");
  // self and second are gone by now, which leaves added as the only entry after the mark.
  ev.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "second", "--", "added"}));
}

TEST(Event, RemoveTakesTheLastAddedEqualHandler) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Event<int> ev;
  Delegate<void(int)> mark = [&](int) { log.push_back("mark"); };
  ev.Add(&a, &Listener::OnValue);
  ev.Add(mark);
  ev.Add(&a, &Listener::OnValue);
  // The list is a, mark, a. Taking the last a leaves a, mark; taking the first would log "mark"
  // before "a:5".
  EXPECT_TRUE(ev.Remove(&a, &Listener::OnValue));
  ev.Invoke(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a:5", "mark"}));
  // A different lambda with the same body is a different handler.
  EXPECT_FALSE(ev.Remove(Delegate<void(int)>([&](int) { log.push_back("mark"); })));
  EXPECT_TRUE(ev.Remove(mark));
  EXPECT_EQ(ev.Count(), 1);
}

TEST(Event, PlainFunctionsCompareByAddress) {
  // Static because a member function of a local class cannot use the automatic variables of the
  // function around it.
  static int calls = 0;
  struct F {
    static void Bump() { ++calls; }
  };
  Event<> ev;
  ev += &F::Bump;
  ev += &F::Bump;
  // Bump was added twice and one removal takes one entry, so a single call remains.
  ev -= &F::Bump;
  ev.Invoke();
  EXPECT_EQ(calls, 1);
}

class Owner : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

TEST(Event, HandlersOfADeadOwnerAreDroppedSilently) {
  World world;
  auto* owner = world.CreateGameObject("o")->AddComponent<Owner>();
  Event<> ev;
  ev.Add(owner, &Owner::Hit);  // a component: bound to its life
  int lambdaHits = 0;
  // A lambda has no owner of its own. Without BoundTo it would run again after the destroy, and
  // lambdaHits would reach 2.
  ev.Add(Delegate<void()>([&] { ++lambdaHits; }).BoundTo(owner));
  ev.Invoke();
  EXPECT_EQ(owner->hits, 1);
  world.Destroy(&owner->GetGameObject());
  ev.Invoke();  // the object is still in memory until the end of the frame, but dead
  EXPECT_EQ(owner->hits, 1);
  EXPECT_EQ(lambdaHits, 1);
  // Nobody called Remove: the entries stopped counting because their owner died.
  EXPECT_EQ(ev.Count(), 0);
}

TEST(Event, AFailingHandlerIsLoggedOnceAndTheNextStillRuns) {
  ScopedLogCapture capture;
  Event<int> ev;
  int after = 0;
  ev += [](int) { throw std::runtime_error("handler broke"); };
  ev += [&](int v) { after = v; };
  ev.Invoke(9);
  EXPECT_EQ(after, 9);
  EXPECT_EQ(capture.Errors(), 1);
  EXPECT_EQ(capture.Count("handler broke"), 1);
}

TEST(Event, CopyingAnEventCopiesNoSubscribers) {
  Event<> ev;
  int calls = 0;
  ev += [&] { ++calls; };
  Event<> copy = ev;
  // Only the copy is raised, so a lambda carried over from ev would show up in calls.
  copy.Invoke();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(copy.Count(), 0);
}

TEST(Guard, ExceptionsOfEveryKindAreCaughtAndLogged) {
  ScopedLogCapture capture;
  // Guard returns false when the body throws and true when it completes. The context goes in front
  // of the message, and a thrown int, which has no what(), is logged as "unknown exception".
  EXPECT_FALSE(Guard("Context one", [] { throw std::logic_error("bad logic"); }));
  EXPECT_FALSE(Guard("Context two", [] { throw 42; }));
  EXPECT_TRUE(Guard("Context three", [] {}));
  auto entries = capture.Entries();
  // ASSERT rather than EXPECT, since the next lines index entries 0 and 1 and must not run on a
  // shorter list.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message, "Context one: bad logic");
  EXPECT_EQ(entries[1].message, "Context two: unknown exception");
}

TEST(Guard, ComponentCallbacksFailWithoutStoppingTheFrame) {
  struct Faulty : Component {
    void Update() override { throw std::runtime_error("update broke"); }
  };
  struct Counting : Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  ScopedLogCapture capture;
  World world;
  world.CreateGameObject("a")->AddComponent<Faulty>();
  auto* counting = world.CreateGameObject("b")->AddComponent<Counting>();
  world.StepFrames(3, 0.016f);
  EXPECT_EQ(counting->updates, 3);
  // One entry per frame: a component that threw is still updated in the following frames.
  EXPECT_EQ(capture.Count("update broke"), 3);
}

TEST(Log, TheSwitchSilencesEverySink) {
  ScopedLogCapture capture;
  Log::SetEnabled(false);
  Log::Error("not written");
  // The switch is static and outlives this test, so it has to be turned on again or later captures
  // would stay empty.
  Log::SetEnabled(true);
  Log::Warning("written");
  EXPECT_FALSE(capture.Contains("not written"));
  EXPECT_EQ(capture.Warnings(), 1);
}

}  // namespace
