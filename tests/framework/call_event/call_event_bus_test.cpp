/*
 * Checks the call event bus, where registrations and firings travel through static events to a
 * registry component that files registrations by code and runs their handlers. The order matters:
 * the registry must have run MainConstruct before a registration is made, or the announcement
 * reaches nobody. The fixture resets the static events around each test, because they outlive the
 * world and the registry. Most tests record what ran in a trace and compare it, often with the
 * captured log. The last test loads the shipped configurations instead of the fixed ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset_types.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/call_event/call_event_config.hpp"
#include "framework/call_event/call_event_informer.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/call_event/call_event_setting.hpp"
#include "framework/framework_types.hpp"

namespace {

using namespace Quelvar::Core::CallEvent;
using Ev = std::shared_ptr<CallEvent>;

// The start of the warning for a code that has no list of registrations. Tests append the code and
// the closing text, since messages are compared whole in the dispatch table.
const char* kRed = "<color=red> CALL EVENT: Not found debug name code ";
std::string Yellow(const std::string& message) {
  return "<color=yellow> CALL EVENT: Was updated dictionary commands. May be was delete command. Command execute with "
         "error, but not fatal \n Message Error: " +
         message + "</color>";
}
// The error text when the list being fired is changed by one of its own handlers. It arrives
// wrapped by Yellow, just as the text of an exception thrown by a handler does.
const char* kChanged = "Collection was modified; enumeration operation may not execute.";

// Name and description differ from the code, so a test can tell which field a registration took
// over from its config.
std::shared_ptr<CallEventConfig> Config(const std::string& code, bool active) {
  auto c = std::make_shared<CallEventConfig>();
  c->Name = code + " name";
  c->CodeName = code;
  c->IsActive = active;
  c->Description = code + " description";
  return c;
}

// An informer with a fixed set of configs in place of the resource folder.
class FixedInformer : public CallEventInformer {
 public:
  // A and B are active and Off is not. Other codes have no config, which is what the tests of
  // unfiled registrations rely on.
  void Init() override { Configs = {Config("A", true), Config("B", true), Config("Off", false)}; }
};

class CallEventBus : public ::testing::Test {
 public:
  void SetUp() override {
    // Clears listeners left on the static events by an earlier test before this test's registry
    // subscribes.
    CallEvent::ResetStatics();
    auto* go = world.CreateGameObject("CallEventMaintenance");
    go->AddComponent<FixedInformer>();
    registry = go->AddComponent<CallEventMaintenance>();
  }
  // The handlers tests register capture the fixture, so nothing static may keep them after it is
  // gone.
  void TearDown() override { CallEvent::ResetStatics(); }

  // A registration of `code` that appends `tag` to the trace.
  Ev Register(const std::string& code, const std::string& tag) {
    // Init announces the registration as a shared pointer, so it has to be created as one. The
    // caller keeps the returned pointer for as long as the registration is needed.
    auto ev = std::make_shared<CallEvent>();
    ev->Init(code, CallEvent::PlainAction([this, tag] { trace.push_back(tag); }));
    return ev;
  }

  engine::World world;
  CallEventMaintenance* registry = nullptr;
  std::vector<std::string> trace;
};

TEST_F(CallEventBus, FiringBeforeMainConstructReachesNobodySilently) {
  engine::ScopedLogCapture capture;
  Ev early = Register("A", "early");
  CallEvent::Execute("A", "");
  CallEvent::Execute("Unknown", "");
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(capture.Entries().empty());
  registry->MainConstruct();
  // A has a config, yet the warning is the same as for an unknown code: what counts is whether a
  // registration was filed, not whether the code is configured.
  CallEvent::Execute("A", "");  // the early registration was never filed
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(capture.Contains(std::string(kRed) + "A in dictionary debug manager</color>"));
}

TEST_F(CallEventBus, HandlersRunInFilingOrder) {
  registry->MainConstruct();
  Ev first = Register("A", "first");
  Ev second = Register("A", "second");
  first->Add("A", CallEvent::PlainAction([this] { trace.push_back("first again"); }));
  CallEvent::Execute("A", "message");
  // Order goes by registration first and by handler within it. "first again" was added after
  // `second` was filed but still runs before it, because it belongs to the first registration.
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "first again", "second"}));
  EXPECT_EQ(first->NameEvent(), "A name");
  EXPECT_EQ(first->DescriptionEvent(), "A description");
  EXPECT_TRUE(first->IsActiveEvent());
  EXPECT_EQ(registry->DictionaryActions().at("A")->events.size(), 2u);  // filed once although given two handlers
}

TEST_F(CallEventBus, DispatchTable) {
  // Each case registers, fires and states the whole trace and the whole log, so a handler that
  // runs too often or an extra message fails it as well.
  struct Case {
    const char* name;
    // Builds registrations (kept alive in `keep`) and fires; returns nothing.
    void (*run)(CallEventBus& t, std::vector<Ev>& keep);
    std::vector<std::string> trace;
    std::string warning;  // the one warning expected, or empty for none
  };
  const Case cases[] = {
      {"unknown code",
       [](CallEventBus& t, std::vector<Ev>& keep) {
         keep.push_back(t.Register("A", "a"));
         CallEvent::Execute("Nope", "");
       },
       {},
       std::string(kRed) + "Nope in dictionary debug manager</color>"},
      {"inactive config runs nothing and logs nothing",
       [](CallEventBus& t, std::vector<Ev>& keep) {
         keep.push_back(t.Register("Off", "off"));
         CallEvent::Execute("Off", "");
       },
       {},
       ""},
      {"throwing handler ends the firing after the handlers before it",
       [](CallEventBus& t, std::vector<Ev>& keep) {
         keep.push_back(t.Register("A", "before"));
         auto thrower = std::make_shared<CallEvent>();
         // The unary plus turns the lambda into a plain function pointer, so this case also covers
         // building an action from one.
         thrower->Init("A", CallEvent::PlainAction(+[] { throw std::runtime_error("boom"); }));
         keep.push_back(thrower);
         keep.push_back(t.Register("A", "after"));
         CallEvent::Execute("A", "");
       },
       {"before"},
       Yellow("boom")},
      {"handler filing a new registration of the fired code",
       [](CallEventBus& t, std::vector<Ev>& keep) {
         auto filer = std::make_shared<CallEvent>();
         // The new registration joins the list being walked. The walk stops when it tries to go on
         // after "filer", so neither "later" nor "new" runs in this firing. `keep` is captured by
         // reference and outlives the firing.
         filer->Init("A", CallEvent::PlainAction([&t, &keep] {
                       t.trace.push_back("filer");
                       keep.push_back(t.Register("A", "new"));
                     }));
         keep.push_back(filer);
         keep.push_back(t.Register("A", "later"));
         CallEvent::Execute("A", "");
       },
       {"filer"},
       Yellow(kChanged)},
      {"handler adding a handler to its own registration",
       [](CallEventBus& t, std::vector<Ev>& keep) {
         auto self = std::make_shared<CallEvent>();
         // Captured weakly because the registration owns its handler: a shared pointer in the
         // handler would make a cycle that is never freed. The lock succeeds here since `self` and
         // `keep` hold the registration.
         std::weak_ptr<CallEvent> weak = self;
         self->Init("A", CallEvent::PlainAction([&t, weak] {
                      t.trace.push_back("self");
                      // Adding a handler to a registration already on the list counts as a change
                      // too, although no registration is filed. "added" therefore does not run in
                      // this firing.
                      weak.lock()->Add("A", CallEvent::PlainAction([&t] { t.trace.push_back("added"); }));
                    }));
         keep.push_back(self);
         CallEvent::Execute("A", "");
       },
       {"self"},
       Yellow(kChanged)},
      {"handler removing a registration of the fired code",
       [](CallEventBus& t, std::vector<Ev>& keep) {
         // A shared slot that is filled later. The remover must be filed first to run first, so
         // its handler is built before the victim exists.
         auto victim = std::make_shared<Ev>();
         auto remover = std::make_shared<CallEvent>();
         remover->Init("A", CallEvent::PlainAction([&t, victim] {
                         t.trace.push_back("remover");
                         (*victim)->DeInit();
                       }));
         *victim = t.Register("A", "victim");
         keep.push_back(remover);
         // Removing the victim leaves nothing more to run, but the firing still ends with the
         // warning instead of finishing quietly.
         keep.push_back(*victim);
         CallEvent::Execute("A", "");
       },
       {"remover"},
       Yellow(kChanged)},
      {"filing under another code during the firing is no change of the walked list",
       [](CallEventBus& t, std::vector<Ev>& keep) {
         auto filer = std::make_shared<CallEvent>();
         // Lists are kept for each code, so filing under B leaves the walk over A undisturbed and
         // "later" still runs.
         filer->Init("A", CallEvent::PlainAction([&t, &keep] {
                       t.trace.push_back("filer");
                       keep.push_back(t.Register("B", "b"));
                     }));
         keep.push_back(filer);
         keep.push_back(t.Register("A", "later"));
         CallEvent::Execute("A", "");
       },
       {"filer", "later"},
       ""},
  };
  for (const Case& c : cases) {
    // Drops the listeners of the previous case. MainConstruct then has to follow, since the
    // registry was unsubscribed by this too.
    CallEvent::ResetStatics();
    trace.clear();
    registry->MainConstruct();  // a fresh registry for each case
    std::vector<Ev> keep;
    // Starts after MainConstruct, so only messages from the case itself are counted.
    engine::ScopedLogCapture capture;
    c.run(*this, keep);
    EXPECT_EQ(trace, c.trace) << c.name;
    auto entries = capture.Entries();
    if (c.warning.empty()) {
      EXPECT_TRUE(entries.empty()) << c.name << ": " << (entries.empty() ? "" : entries[0].message);
    } else {
      ASSERT_EQ(entries.size(), 1u) << c.name;
      EXPECT_EQ(entries[0].level, engine::LogLevel::Warning) << c.name;
      EXPECT_EQ(entries[0].message, c.warning) << c.name;
    }
  }
}

TEST_F(CallEventBus, AfterAFailedFiringTheNextWalksTheChangedList) {
  registry->MainConstruct();
  std::vector<Ev> keep;
  auto filer = std::make_shared<CallEvent>();
  bool filed = false;
  filer->Init("A", CallEvent::PlainAction([&] {
                trace.push_back("filer");
                // Files only in the first firing. Filing again in the second would change the list
                // once more and end that firing after "filer" as well.
                if (!filed) keep.push_back(Register("A", "new"));
                filed = true;
              }));
  keep.push_back(Register("A", "later"));
  CallEvent::Execute("A", "");
  // The first firing got no further than "filer". What it filed stays filed, which the second
  // firing shows by reaching "new" at the end.
  trace.clear();
  CallEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"filer", "later", "new"}));
}

TEST_F(CallEventBus, InactiveRegistrationsStillRunWhenForced) {
  registry->MainConstruct();
  Ev off = Register("Off", "forced");
  EXPECT_FALSE(off->IsActiveEvent());
  // Called on the registration itself, so the inactive flag that stops Execute is not consulted.
  // Null stands for a firing without arguments.
  off->ForceExecute(nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"forced"}));
}

TEST_F(CallEventBus, ArgumentsReachArrayHandlersAndNullForTheShortForm) {
  registry->MainConstruct();
  std::vector<std::string> seen;
  auto ev = std::make_shared<CallEvent>();
  // A handler of this kind must accept null: the short form of Execute passes no argument object
  // at all, not an empty one.
  ev->Init("A", CallEvent::ArgsAction([&](const engine::Args* args) {
             if (args == nullptr) {
               seen.push_back("null");
             } else if (const auto* n = args->TryGet<int>(0)) {
               seen.push_back(std::to_string(*n));
             }
           }));
  ev->Add("A", CallEvent::PlainAction([&] { seen.push_back("plain"); }));
  ev->Add("A", CallEvent::PlainAction());  // an empty action wrapped: it does nothing
  ev->Add("A", CallEvent::ArgsAction());   // an empty array handler: passed over
  CallEvent::Execute("A", "");
  CallEvent::Execute("A", "", engine::Args::Of(7));
  // Two firings with two handlers that do something give four entries. The plain handler runs both
  // times and does not see the arguments.
  EXPECT_EQ(seen, (std::vector<std::string>{"null", "plain", "7", "plain"}));
  // The empty handlers take a place in the list although they have no effect.
  EXPECT_EQ(ev->ListActions().size(), 4u);
}

TEST_F(CallEventBus, RegistrationWithoutConfigIsNotFiled) {
  registry->MainConstruct();
  engine::ScopedLogCapture capture;
  // A registration needs a config for its code at the moment it is filed; without one the registry
  // warns and leaves it out. The later firing then logs the usual warning for a code with no list.
  Ev orphan = Register("NoConfig", "orphan");
  EXPECT_TRUE(capture.Contains("no CallEventConfig for code NoConfig"));
  EXPECT_FALSE(registry->IsHaveCallEvent(orphan));
  EXPECT_EQ(orphan->ListActions().size(), 1u);  // keeps its handler in its own list
  CallEvent::Execute("NoConfig", "");
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(capture.Contains(std::string(kRed) + "NoConfig in dictionary debug manager</color>"));
}

TEST_F(CallEventBus, InitUnderAnotherCodeFilesOnlyWhenThatCodeHasNoList) {
  registry->MainConstruct();
  Ev a = Register("A", "a");
  Ev b = Register("B", "b");
  // The handler lands in the registration's own list, and that registration is filed under A only.
  // Firing B therefore runs "b" alone, and "a via B" would run with a firing of A.
  a->Add("B", CallEvent::PlainAction([this] { trace.push_back("a via B"); }));  // B has a list: not filed again
  auto c = std::make_shared<CallEvent>();
  c->Init("A", CallEvent::PlainAction([this] { trace.push_back("c"); }));
  // After this the same registration is filed under both A and Off, and its name, description and
  // active flag come from Off.
  c->Init("Off", CallEvent::PlainAction([this] { trace.push_back("c2"); }));  // Off has no list yet: filed there too
  CallEvent::Execute("B", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
  EXPECT_EQ(registry->DictionaryActions().at("Off")->events.size(), 1u);
  EXPECT_FALSE(c->IsActiveEvent());  // refreshed from the last config it was filed with
}

TEST_F(CallEventBus, DeInitRemovesTheRegistration) {
  registry->MainConstruct();
  Ev a = Register("A", "a");
  Ev b = Register("A", "b");
  a->DeInit();
  CallEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
  // Used when the caller does not know which code the registration was filed under.
  registry->DeInit(b);  // the overload over all codes
  EXPECT_FALSE(registry->IsHaveCallEvent(b));
  registry->DeInit("Unknown", b);  // a code the registry does not hold changes nothing
}

class Listener : public engine::Component {
 public:
  void OnA() { ++calls; }
  int calls = 0;
};

TEST_F(CallEventBus, HandlerOfADestroyedOwnerIsDropped) {
  registry->MainConstruct();
  auto* go = world.CreateGameObject("listener");
  auto* listener = go->AddComponent<Listener>();
  auto ev = std::make_shared<CallEvent>();
  // Bind ties the action to the listener's lifetime. A lambda that captured the raw pointer would
  // still be called after the listener is freed.
  ev->Init("A", CallEvent::PlainAction::Bind(listener, &Listener::OnA));
  ev->Add("A", CallEvent::PlainAction([this] { trace.push_back("survivor"); }));
  CallEvent::Execute("A", "");
  EXPECT_EQ(listener->calls, 1);
  world.Destroy(go);
  // Destroy alone is not enough for this test: the step is what carries the destruction out.
  world.Step(0.016f);  // freed: a dangling call would be a use after free
  engine::ScopedLogCapture capture;
  CallEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"survivor", "survivor"}));
  // The dead handler has been taken out of the list, not just skipped. Unlike an Add or DeInit
  // made by a handler, this removal does not end the firing: "survivor" runs and nothing is
  // logged.
  EXPECT_EQ(ev->ListActions().size(), 1u);
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(CallEventBus, ADestroyedRegistryStopsListening) {
  registry->MainConstruct();
  Ev a = Register("A", "a");
  world.Destroy(&registry->GetGameObject());
  world.Step(0.016f);
  engine::ScopedLogCapture capture;
  // With its registry gone the code has no listener left, so the firing is as silent as one before
  // MainConstruct; even the warning for a missing code comes from a registry.
  CallEvent::Execute("A", "");
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(capture.Entries().empty());
}

// A second bus with static events of its own, as the debug command bus derives it.
class SideEvent : public CallEvent {
 public:
  // These hide the events of the same names in the base class. Init and Execute below use them, so
  // a registry listening to the base events hears nothing of this bus.
  static InitEvent OnInit;
  static ExecuteEvent OnExecute;
  void Init(const std::string& code, PlainAction action) override {
    // The handler is stored before the announcement, so a listener to OnInit finds the
    // registration complete. If Self() gives nothing, the handler is kept but nobody is told.
    AppendAction(code, Handler(std::move(action)));
    if (auto self = Self()) OnInit.Invoke(code, self);
  }
  static void Execute(const std::string& code) { OnExecute.Invoke(code, nullptr, ""); }
};
CallEvent::InitEvent SideEvent::OnInit;
CallEvent::ExecuteEvent SideEvent::OnExecute;

class SideCommander : public CallEventMaintenance {
 public:
  void Events() override {
    // Makes a second call harmless: the old subscription is removed first, so each registration is
    // filed once and each firing runs once.
    DeEvents();
    init_ = CallEvent::InitEvent::Handler([this](const std::string& c, const Ev& e) { Init(c, e); }).BoundTo(this);
    // The event passes the arguments before the message, while the static CallEvent::Execute takes
    // the message first and the arguments last.
    exec_ = CallEvent::ExecuteEvent::Handler([this](const std::string& c, const engine::Args* a, const std::string& m) {
              Execute(c, a, m);
            }).BoundTo(this);
    SideEvent::OnInit += init_;
    SideEvent::OnExecute += exec_;
  }
  void DeEvents() override {
    // The handler is still empty when Events runs for the first time, so there is nothing to
    // remove then.
    if (init_) SideEvent::OnInit -= init_;
    if (exec_) SideEvent::OnExecute -= exec_;
  }

 private:
  // Kept as members because unsubscribing needs the same handler that was subscribed.
  CallEvent::InitEvent::Handler init_;
  CallEvent::ExecuteEvent::Handler exec_;
};

TEST_F(CallEventBus, ADerivedBusKeepsItsCodesApart) {
  registry->MainConstruct();
  auto* go = world.CreateGameObject("side");
  go->AddComponent<FixedInformer>();
  auto* side = go->AddComponent<SideCommander>();
  side->MainConstruct();
  // Both buses use the code A on purpose: each firing must run only the handler registered on its
  // own bus, and each registry must know only its own registration.
  Ev game = Register("A", "game");
  auto debug = std::make_shared<SideEvent>();
  debug->Init("A", CallEvent::PlainAction([this] { trace.push_back("debug"); }));
  CallEvent::Execute("A", "");
  SideEvent::Execute("A");
  EXPECT_EQ(trace, (std::vector<std::string>{"game", "debug"}));
  EXPECT_FALSE(registry->IsHaveCallEvent(debug));
  EXPECT_TRUE(side->IsHaveCallEvent(debug));
  // The static events of the side bus outlive this test and its world, so they are emptied here by
  // hand.
  SideEvent::OnInit.Clear();
  SideEvent::OnExecute.Clear();
}

}  // namespace

// ---- the shipped configurations, loaded from the resource store ----

namespace {

TEST(CallEventConfigs, TheSevenGameCodesShipActiveAndReachTheirHandlers) {
  // The types have to be registered before MainConstruct loads the configurations, since the store
  // creates objects by type.
  engine::RegisterAssetTypes();
  Quelvar::Core::RegisterFrameworkTypes();
  CallEvent::ResetStatics();
  engine::World world;
  engine::InstallDataLayer(world, {PUZZLE_SOURCE_DIR "/content/resources"});
  // Starts before MainConstruct, so a warning while the configurations load fails the test at the
  // end as well.
  engine::ScopedLogCapture capture;
  // No informer is put on the object, unlike in the fixture; the registry still has one after
  // MainConstruct, and it reads the resource folder.
  auto* registry = world.CreateGameObject("CallEventMaintenance")->AddComponent<CallEventMaintenance>();
  registry->MainConstruct();

  // Sorted by name because the configurations are compared by position. A new configuration file
  // needs its code added here at its sorted place.
  const std::vector<std::string> codes = {"CompleteLevel",  "Hint",          "MoveNextLevel", "PreCompleteLevel",
                                          "RestartLevel",   "SetLevelSound", "StartLevel"};
  const auto& configs = registry->GetCallEventInformer()->Configs;
  ASSERT_EQ(configs.size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(configs[i]->CodeName, codes[i]);  // the resource store's order: by file path
    EXPECT_EQ(configs[i]->Name, codes[i]);
    EXPECT_TRUE(configs[i]->IsActive) << codes[i];
    EXPECT_FALSE(configs[i]->Description.empty()) << codes[i];
    EXPECT_TRUE(CallEventSetting::IsHave(codes[i], "CallEventConfigs/")) << codes[i];
  }
  EXPECT_FALSE(CallEventSetting::IsHave("startlevel", "CallEventConfigs/"));  // exact, case-sensitive

  std::vector<std::string> reached;
  std::vector<Ev> keep;
  for (const std::string& code : codes) {
    auto ev = std::make_shared<CallEvent>();
    // The code is captured by value, so each handler reports its own code and the result shows
    // that every firing reached the right one.
    ev->Init(code, CallEvent::PlainAction([&reached, code] { reached.push_back(code); }));
    keep.push_back(ev);
  }
  for (const std::string& code : codes) CallEvent::Execute(code, "");
  EXPECT_EQ(reached, codes);
  EXPECT_TRUE(capture.Entries().empty());
  // This test has no fixture to do it, and the handlers refer to the local `reached`.
  CallEvent::ResetStatics();
}

}  // namespace
