/*
 * Drives the static haptics interface against a simulated Android device and compares the
 * vibrations the device records with tables of expected kind, timings and amplitudes. A test
 * creates the device first and then switches haptics on, since that is when the device is queried
 * and the effects are made; requests made after that end up in the device's records. The tables
 * rely on one fixed order of requests, shared by the request list and the expected rows. The later
 * tests cover switching off, Java failures, and two users of the interface: a particle collision
 * effect and the demo component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "native/android/android_device.hpp"
#include "shell/haptics/android_vibration.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/haptics/vibrator.hpp"
#include "shell/vibration_collision_effect.hpp"

namespace {

using native::AndroidDevice;
using Quivra::AndroidVibration;
using Quivra::ImpactFeedback;
using Quivra::NotificationFeedback;
using Quivra::VibroManager;
using Kind = AndroidDevice::Vibration::Kind;

// The haptics classes keep their state in statics, so it is reset on both sides of each test; a
// device or failure remembered from one test would otherwise reach the next.
class Haptics : public ::testing::Test {
 protected:
  void SetUp() override { ResetStatics(); }
  void TearDown() override { ResetStatics(); }
  // Static and separate from SetUp so that a test can also start over in its middle, as those do
  // that use more than one device.
  static void ResetStatics() {
    AndroidVibration::Reset();
    VibroManager::Reset();
  }
};

struct Request {
  const char* name;
  std::function<void()> play;
};

// The order is part of the contract: row i of an expected table describes request i. A new request
// goes in at the same place in each table, and the count of nine in the reuse test changes with
// it.
std::vector<Request> AllRequests() {
  return {
      {"selection", [] { VibroManager::Selection(); }},
      {"impact Light", [] { VibroManager::Impact(ImpactFeedback::Light); }},
      {"impact Medium", [] { VibroManager::Impact(ImpactFeedback::Medium); }},
      {"impact Heavy", [] { VibroManager::Impact(ImpactFeedback::Heavy); }},
      {"impact Soft", [] { VibroManager::Impact(ImpactFeedback::Soft); }},
      {"impact Rigid", [] { VibroManager::Impact(ImpactFeedback::Rigid); }},
      {"notification Success", [] { VibroManager::Notification(NotificationFeedback::Success); }},
      {"notification Warning", [] { VibroManager::Notification(NotificationFeedback::Warning); }},
      {"notification Error", [] { VibroManager::Notification(NotificationFeedback::Error); }},
  };
}

// When vibrates is false the remaining members are not read. Amplitudes are empty for the Duration
// and Pattern kinds, and a repeat of -1 means the vibration plays once.
struct Expected {
  const char* name;
  bool vibrates;
  Kind kind;
  std::vector<std::int64_t> timings;
  std::vector<std::int32_t> amplitudes;
  std::int32_t repeat;
};

// A failed ASSERT leaves only this function, not the calling test, whose later checks still run.
void CheckTable(AndroidDevice& device, const std::vector<Expected>& table) {
  std::vector<Request> requests = AllRequests();
  ASSERT_EQ(requests.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Expected& e = table[i];
    // Stops on a shifted row, which would otherwise show up as a string of misleading timing
    // mismatches.
    ASSERT_STREQ(requests[i].name, e.name);
    // Each request starts from empty records, so the one vibration found afterwards is its own.
    device.ClearRecords();
    requests[i].play();
    auto got = device.Vibrations();
    if (!e.vibrates) {
      EXPECT_TRUE(got.empty()) << e.name;
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << e.name;
    EXPECT_EQ(got[0].kind, e.kind) << e.name;
    EXPECT_EQ(got[0].timings, e.timings) << e.name;
    EXPECT_EQ(got[0].amplitudes, e.amplitudes) << e.name;
    EXPECT_EQ(got[0].repeat, e.repeat) << e.name;
  }
}

// Light and Soft share the duration 20 and differ only in amplitude, 30 against 20; Heavy and
// Rigid share the amplitude 60 and differ in duration, 80 against 100. Both columns are needed to
// tell the requests apart.
const std::vector<Expected> kApi26 = {
    {"selection", true, Kind::Effect, {1}, {1}, -1},
    {"impact Light", true, Kind::Effect, {20}, {30}, -1},
    {"impact Medium", true, Kind::Effect, {50}, {45}, -1},
    {"impact Heavy", true, Kind::Effect, {80}, {60}, -1},
    {"impact Soft", true, Kind::Effect, {20}, {20}, -1},
    {"impact Rigid", true, Kind::Effect, {100}, {60}, -1},
    {"notification Success", true, Kind::Effect, {60, 255}, {10, 40}, -1},
    {"notification Warning", true, Kind::Effect, {130}, {50}, -1},
    {"notification Error", true, Kind::Effect, {60, 130, 60}, {10, 150, 60}, -1},
};

TEST_F(Haptics, ApiLevel26PlaysThePreparedEffects) {
  AndroidDevice device({.apiLevel = 26});
  VibroManager::ChangeState(true);
  ASSERT_TRUE(VibroManager::IsActive());
  CheckTable(device, kApi26);
}

// Lacking amplitude control changes nothing in what is sent: the same table as at level 26
// applies, amplitudes included.
TEST_F(Haptics, EffectsArePlayedAsTheyAreWithoutAmplitudeControl) {
  AndroidDevice device({.apiLevel = 30, .hasAmplitudeControl = false});
  VibroManager::ChangeState(true);
  CheckTable(device, kApi26);
}

// Below level 26 there are no effect objects. Single pulses go out as plain durations and
// sequences as patterns, with values of their own: Heavy is 120 here and 80 as an effect. Soft and
// Rigid have no legacy form and stay silent.
TEST_F(Haptics, ApiLevel25UsesTheLegacyDurationsAndPatterns) {
  AndroidDevice device({.apiLevel = 25});
  VibroManager::ChangeState(true);
  ASSERT_TRUE(VibroManager::IsActive());
  CheckTable(device, {
                         {"selection", true, Kind::Duration, {1}, {}, -1},
                         {"impact Light", true, Kind::Duration, {20}, {}, -1},
                         {"impact Medium", true, Kind::Duration, {70}, {}, -1},
                         {"impact Heavy", true, Kind::Duration, {120}, {}, -1},
                         {"impact Soft", false, Kind::Duration, {}, {}, -1},
                         {"impact Rigid", false, Kind::Duration, {}, {}, -1},
                         {"notification Success", true, Kind::Pattern, {60, 200}, {}, -1},
                         {"notification Warning", true, Kind::Duration, {130}, {}, -1},
                         {"notification Error", true, Kind::Pattern, {60, 130, 30}, {}, -1},
                     });
  EXPECT_TRUE(device.EffectsMade().empty());
  EXPECT_FALSE(AndroidVibration::hasAmplituideControl());
}

TEST_F(Haptics, EachEffectIsMadeOnceAndReusedForEveryRequestOfItsKind) {
  AndroidDevice device({.apiLevel = 26});
  VibroManager::ChangeState(true);
  // All nine are made by switching on, before anything is requested.
  EXPECT_EQ(device.EffectsMade().size(), 9u);  // selection, five impacts, three notifications
  std::vector<const engine::JavaObject*> first;
  for (int round = 0; round < 3; ++round) {
    // This also empties the list of effects made, so the check at the end of the round sees only
    // effects created during it.
    device.ClearRecords();
    for (const Request& r : AllRequests()) r.play();
    auto played = device.Vibrations();
    ASSERT_EQ(played.size(), 9u);
    std::vector<const engine::JavaObject*> objects;
    // Pointers are collected because identity is what counts: an equal but newly made effect would
    // fail the comparison with round 0.
    for (const auto& v : played) objects.push_back(v.effect);
    if (round == 0) {
      first = objects;
    } else {
      EXPECT_EQ(objects, first) << "round " << round;
    }
    EXPECT_TRUE(device.EffectsMade().empty()) << "no effect made again in round " << round;
  }
}

TEST_F(Haptics, SwitchedOffOrWithoutVibratorNothingPlays) {
  {
    // The inner scope ends this device before the second one is created.
    AndroidDevice device({.hasVibrator = false});
    VibroManager::ChangeState(true);
    EXPECT_FALSE(VibroManager::IsActive());
    for (const Request& r : AllRequests()) r.play();
    EXPECT_TRUE(device.Vibrations().empty());
  }
  // Starts from fresh state, so that nothing concluded about the device without a vibrator carries
  // over to the next one.
  ResetStatics();
  AndroidDevice device;
  VibroManager::ChangeState(true);
  EXPECT_TRUE(VibroManager::IsActive());
  VibroManager::ChangeState(false);
  EXPECT_FALSE(VibroManager::IsActive());
  for (const Request& r : AllRequests()) r.play();
  EXPECT_TRUE(device.Vibrations().empty());
  // Switching off by choice can be undone, unlike the switch-off after a failed Java call.
  VibroManager::ChangeState(true);
  VibroManager::Impact(ImpactFeedback::Light);
  EXPECT_EQ(device.Vibrations().size(), 1u);
}

TEST_F(Haptics, AFailingJavaCallSwitchesHapticsOffOnceAndNeverReachesTheCaller) {
  struct Case {
    const char* name;
    std::function<void(AndroidDevice&)> breakBefore;  // before the first use
    std::function<void(AndroidDevice&)> breakAfter;   // after haptics were switched on
  };
  // The first four break the device before it is used, so switching on already fails. The last
  // lets switching on succeed and fails at the first request, which is why haptics must be active
  // in between.
  const Case cases[] = {
      {"no vibrator service", [](AndroidDevice& d) { d.SetVibratorService(false); }, nullptr},
      {"refused permission for the service", [](AndroidDevice& d) { d.FailCalls("getSystemService"); }, nullptr},
      {"missing effect class", [](AndroidDevice& d) { d.FailCalls("createOneShot", "java.lang.NoClassDefFoundError"); }, nullptr},
      {"vibrator query fails", [](AndroidDevice& d) { d.FailCalls("hasVibrator"); }, nullptr},
      {"vibrate refused", nullptr, [](AndroidDevice& d) { d.FailCalls("vibrate"); }},
  };
  for (const Case& c : cases) {
    ResetStatics();
    AndroidDevice device;
    // A new capture for each case keeps the error count below to that case.
    engine::ScopedLogCapture capture;
    if (c.breakBefore) c.breakBefore(device);
    EXPECT_NO_THROW(VibroManager::ChangeState(true)) << c.name;
    if (c.breakAfter) {
      EXPECT_TRUE(VibroManager::IsActive()) << c.name;
      c.breakAfter(device);
    }
    // Three rounds of nine make 27 requests on broken haptics; they must neither throw nor log
    // again.
    for (int i = 0; i < 3; ++i) {
      for (const Request& r : AllRequests()) EXPECT_NO_THROW(r.play()) << c.name;
    }
    EXPECT_FALSE(VibroManager::IsActive()) << c.name;
    EXPECT_FALSE(AndroidVibration::IsSupport()) << c.name;
    device.FailCalls("");  // even once the device works again, haptics stay off for the run
    VibroManager::ChangeState(true);
    VibroManager::Impact(ImpactFeedback::Heavy);
    EXPECT_FALSE(VibroManager::IsActive()) << c.name;
    EXPECT_TRUE(device.Vibrations().empty()) << c.name;
    // One error for the whole case: the first failure is reported, and the later requests and the
    // second attempt to switch on are silent.
    EXPECT_EQ(capture.Errors(), 1) << c.name;
    EXPECT_TRUE(capture.Contains("Quivra: haptics switched off")) << c.name;
  }
}

}  // namespace

// ---- the collision haptic of particle systems ----

namespace {

TEST_F(Haptics, EveryParticleCollisionPlaysTheEffectsImpact) {
  engine::World world;
  AndroidDevice device({.apiLevel = 26});
  VibroManager::ChangeState(true);
  auto* wall = engine::GameObject::Create("wall");
  wall->GetTransform().SetPosition({0, 1, 0});
  // The box is 0.2 thick around y = 1, so its lower face lies at 0.9.
  wall->AddComponent<engine::BoxCollider>()->SetSize({10, 0.2f, 10});
  auto* sparks = engine::GameObject::Create("sparks");
  auto* ps = sparks->AddComponent<engine::ParticleSystem>();
  // The lifetime outlasts the run. At speed 4 a particle could travel about 4.3 units in the 64
  // frames, well beyond the distance to the wall.
  ps->main.startLifetime = 10.0f;
  ps->main.startSpeed = 4.0f;
  ps->main.loop = false;
  ps->emission.rateOverTime = 0.0f;
  ps->shape.arc = 0.0f;
  ps->collision.enabled = true;
  // With no continuous emission and no looping, this burst gives exactly two particles, hence two
  // vibrations.
  ps->emission.bursts = {{0.0f, 2}};
  auto* effect = sparks->AddComponent<Game::Effects::VibrationCollisionEffect>();
  // The default left in place here is what makes 20 at amplitude 20 the expected vibration below.
  EXPECT_EQ(effect->_impactFeedback, ImpactFeedback::Soft);
  world.StepFrames(64, 1.0f / 60.0f);
  auto played = device.Vibrations();
  ASSERT_EQ(played.size(), 2u);  // one per particle that hit the wall
  for (const auto& v : played) {
    EXPECT_EQ(v.timings, std::vector<std::int64_t>{20});
    EXPECT_EQ(v.amplitudes, std::vector<std::int32_t>{20});
  }
  VibroManager::ChangeState(false);
  // A third particle is sent out with haptics off; the records are not cleared, so the total has
  // to stay at two.
  ps->Emit(1);
  world.StepFrames(64, 1.0f / 60.0f);
  EXPECT_EQ(device.Vibrations().size(), 2u);  // switched off: nothing more
}

TEST_F(Haptics, TheDemoSwitchesHapticsOnWhenItWakesAndPlaysEachButtonsKind) {
  AndroidDevice device({.apiLevel = 26});
  engine::World world;
  EXPECT_FALSE(VibroManager::IsActive());
  // Nothing but adding the component happens between the two checks, so the component itself
  // switches haptics on.
  auto* demo = world.CreateGameObject("demo")->AddComponent<Vibrator>();
  EXPECT_TRUE(VibroManager::IsActive());
  // Pointers to member functions let one loop press each method on the same component.
  struct Button {
    void (Vibrator::*press)();
    std::vector<std::int64_t> timings;
  };
  const Button buttons[] = {{&Vibrator::Selection, {1}},           {&Vibrator::ImpactLight, {20}},
                            {&Vibrator::ImpactMedium, {50}},       {&Vibrator::ImpactHeavy, {80}},
                            {&Vibrator::NotificationSuccess, {60, 255}}, {&Vibrator::NotificationWarning, {130}},
                            {&Vibrator::NotificationError, {60, 130, 60}}};
  for (const Button& b : buttons) {
    device.ClearRecords();
    (demo->*b.press)();
    auto played = device.Vibrations();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].timings, b.timings);
  }
}

}  // namespace
