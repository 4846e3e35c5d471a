// The ads manager through the facade: the 500 ms availability caches on a monotonic clock, and
// interstitial and rewarded shows whose callbacks run exactly once in every outcome.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/clock.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/services/debug_service.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using YorvoKitInternal::AdsManager;
using YorvoKitInternal::DebugService;

namespace {

// Drives ad questions and shows through the facade while a hand-moved clock decides when a cached
// answer is too old. Tables of cases cover the caches, the outcomes of each kind of show and the
// audio pause; single tests cover overlapping shows, debug switches, clock changes and the banner.
// Two kinds of time are separate: Advance moves the cache clock, while Step lets the library
// deliver its events. A test that needs a new availability answer must therefore advance the
// clock, and one that needs a callback must step.
const char* kInterstitial = "ad_interstitial_menu";
const char* kRewarded = "ad_rewarded_skip";

// Does not start the kit in SetUp, so a test that needs it running calls InitAndWait itself, after
// any settings that must be in place before start-up.
class Ads : public kittest::KitFixture {
 public:
  void SetUp() override {
    clock_->Set(100.0);
    // The manager is a single shared instance, so each test gives it its own clock instead of
    // leaving the one from an earlier test.
    AdsManager::Instance().SetClock(clock_);
    YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  }
  // Dividing by 1000.0 keeps the fraction: 499 becomes 0.499 s, where integer division would give
  // 0.
  void Advance(int ms) { clock_->Advance(ms / 1000.0); }

  // Shared with the manager, so moving it here moves the time the caches see.
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
};

// ---- availability caches ----

enum class Kind { Interstitial, Rewarded };

// One pair of questions: gapMs lies between them, samePlace picks the place of the second, and
// asksAgain says whether it must reach the library.
struct CacheCase {
  const char* name;
  Kind kind;
  int gapMs;
  bool samePlace;
  bool asksAgain;
};
void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class AvailabilityCache : public Ads, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(AvailabilityCache, KeepsTheAnswerFor499MsForEveryPlace) {
  const CacheCase& c = GetParam();
  bool interstitial = c.kind == Kind::Interstitial;
  const char* method = interstitial ? "isInterstitialAvailable" : "isRewardedAvailable";
  // Hides the different signatures, since the interstitial question takes a second argument and
  // the rewarded one does not.
  auto ask = [&](const std::string& place) {
    return interstitial ? YorvoKit::isInterstitialAvailable(place, 0) : YorvoKit::isRewardedAvailable(place);
  };
  auto& lib = Library();
  // Fills the cache with true, so the scripted false below can only be seen by asking the library
  // again.
  EXPECT_TRUE(ask("place_a"));
  lib.Answer(method, engine::JavaValue(false));  // a new question would now get "no"
  Advance(c.gapMs);
  bool second = ask(c.samePlace ? "place_a" : "place_b");
  // A kept answer is the old true and a fresh one is the new false.
  EXPECT_EQ(second, !c.asksAgain);
  EXPECT_EQ(lib.CountOf(method), c.asksAgain ? 2 : 1);
  // The warning spells the method with a capital I, unlike the native name above. It is expected
  // only when the cached answer is reused.
  std::string warning = std::string("Method ") + (interstitial ? "IsInterstitialAvailable" : "IsRewardedAvailable") +
                        " is called more than once within 500 ms.";
  EXPECT_EQ(log_.Count(warning), c.asksAgain ? 0 : 1);
}

// The rows pin the limit from both sides: at 499 ms the answer is kept, at 500 ms the library is
// asked again. The other-place rows show that one answer serves every place.
const CacheCase kCache[] = {
    {"Interstitial499MsKept", Kind::Interstitial, 499, true, false},
    {"Interstitial500MsAsksAgain", Kind::Interstitial, 500, true, true},
    {"InterstitialOtherPlaceShares", Kind::Interstitial, 100, false, false},
    {"Rewarded499MsKept", Kind::Rewarded, 499, true, false},
    {"Rewarded500MsAsksAgain", Kind::Rewarded, 500, true, true},
    {"RewardedOtherPlaceShares", Kind::Rewarded, 100, false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, AvailabilityCache, ::testing::ValuesIn(kCache),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, AWallClockSetBackDoesNotFreezeTheAnswer) {
  auto& lib = Library();
  EXPECT_TRUE(YorvoKit::isInterstitialAvailable(kInterstitial, 0));
  lib.Answer("isInterstitialAvailable", engine::JavaValue(false));
  // Only the wall clock goes back, by 3,600,000 ms. The cache clock moves on 600 ms, past the
  // limit, so the library must be asked again.
  wall_->Advance(-3'600'000);  // the device clock goes back an hour
  Advance(600);
  EXPECT_FALSE(YorvoKit::isInterstitialAvailable(kInterstitial, 0));
  EXPECT_EQ(lib.CountOf("isInterstitialAvailable"), 2);
}

TEST_F(Ads, TheFirstQuestionAlwaysAsksWhateverTheClockReads) {
  // At time zero, a cache that took 0 as the time of its last question would seem fresh and answer
  // without asking.
  clock_->Set(0.0);
  auto& lib = Library();
  lib.Answer("isInterstitialAvailable", engine::JavaValue(false));
  EXPECT_FALSE(YorvoKit::isInterstitialAvailable(kInterstitial, 0));
  EXPECT_EQ(lib.CountOf("isInterstitialAvailable"), 1);
}

TEST_F(Ads, DebugMenuSwitchesAnswerWithoutAsking) {
  auto& lib = Library();
  DebugService::Instance().InterstitialDisabled = true;
  DebugService::Instance().RewardedDisabled = true;
  EXPECT_TRUE(YorvoKit::isInterstitialAvailable(kInterstitial, 0));
  EXPECT_TRUE(YorvoKit::isRewardedAvailable(kRewarded));
  int closed = 0;
  // With the switch on, the close callback runs during the call itself, without a step, and the
  // rewarded one below does the same with true.
  EXPECT_TRUE(YorvoKit::showInterstitial(kInterstitial, [&] { ++closed; }));
  std::vector<bool> rewards;
  YorvoKit::showRewarded(kRewarded, [&](bool r) { rewards.push_back(r); });
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, std::vector<bool>{true});
  EXPECT_TRUE(lib.Calls().empty());
}

// ---- shows: the callback runs exactly once, whatever happens ----

struct ShowCase {
  const char* name;
  // Runs after start-up and just before the show, to set how the library will respond.
  std::function<void(native::ScriptablePublisherLibrary&)> script;
  bool shown;
  std::vector<bool> rewardedCallbacks;  // what the rewarded callback gets, in the end
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class InterstitialShow : public Ads, public ::testing::WithParamInterface<ShowCase> {};

// An interstitial that does not start is reported by the return value alone, and its callback must
// never run.
TEST_P(InterstitialShow, ClosesOnceOrNever) {
  InitAndWait();
  GetParam().script(Library());
  int closed = 0;
  bool shown = YorvoKit::showInterstitial(kInterstitial, [&] { ++closed; });
  EXPECT_EQ(shown, GetParam().shown);
  EXPECT_EQ(closed, 0);  // never before the native close
  Step(10);
  EXPECT_EQ(closed, GetParam().shown ? 1 : 0);
  // Steps again after the outcome is settled, to catch a callback that runs twice.
  Step(10);
  EXPECT_EQ(closed, GetParam().shown ? 1 : 0);
}

const ShowCase kInterstitialShows[] = {
    {"NotAvailable", [](auto& lib) { lib.Answer("isInterstitialAvailable", engine::JavaValue(false)); }, false, {}},
    {"Refused", [](auto& lib) { lib.Refuse("showInterstitial"); }, false, {}},
    {"NativeFailure", [](auto& lib) { lib.Fail("showInterstitial"); }, false, {}},
    {"Closed", [](auto&) {}, true, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, InterstitialShow, ::testing::ValuesIn(kInterstitialShows),
                         [](const auto& info) { return std::string(info.param.name); });

class RewardedShow : public Ads, public ::testing::WithParamInterface<ShowCase> {};

// Unlike an interstitial, a rewarded show that does not start still calls back, once and with
// false, so a caller waiting for the outcome is not left hanging.
TEST_P(RewardedShow, CallsBackOnceWithTheOutcome) {
  InitAndWait();
  GetParam().script(Library());
  std::vector<bool> got;
  YorvoKit::showRewarded(kRewarded, [&](bool r) { got.push_back(r); });
  // Limited to shows that start, because a failed one may already have called back with false.
  if (GetParam().shown) EXPECT_TRUE(got.empty());  // only at the native close
  Step(10);
  EXPECT_EQ(got, GetParam().rewardedCallbacks);
  Step(10);
  EXPECT_EQ(got, GetParam().rewardedCallbacks);
}

// The first three rows never open an ad and end in a single false. An ad closed early also ends in
// one false, but only after it was shown.
const ShowCase kRewardedShows[] = {
    {"NotAvailable", [](auto& lib) { lib.Answer("isRewardedAvailable", engine::JavaValue(false)); }, false, {false}},
    {"Refused", [](auto& lib) { lib.Refuse("showRewarded"); }, false, {false}},
    {"NativeFailure", [](auto& lib) { lib.Fail("showRewarded"); }, false, {false}},
    {"WatchedToTheEnd", [](auto&) {}, true, {true}},
    {"ClosedEarly", [](auto& lib) { lib.Emit("onRewardedClosed", engine::JavaArgs::Of(false), 1); }, true, {false}},
};

INSTANTIATE_TEST_SUITE_P(Table, RewardedShow, ::testing::ValuesIn(kRewardedShows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, AShownInterstitialIsNotAvailableForTheNext500Ms) {
  InitAndWait();
  ASSERT_TRUE(YorvoKit::showInterstitial(kInterstitial, nullptr));
  // The clock has not moved since the show, so this false comes from the cache. The single library
  // question counted below is the one the show itself asked.
  EXPECT_FALSE(YorvoKit::isInterstitialAvailable(kInterstitial, 0));
  EXPECT_EQ(Library().CountOf("isInterstitialAvailable"), 1);
}

TEST_F(Ads, ARefusedSecondShowKeepsTheOpenAdsCallback) {
  InitAndWait();
  int first = 0;
  int second = 0;
  ASSERT_TRUE(YorvoKit::showInterstitial(kInterstitial, [&] { ++first; }));
  // Takes the cache past 500 ms, since the no left by the first show would otherwise stop the
  // second before it reached the library.
  Advance(600);
  // Scripting a yes gets the second show past the availability check, so the refusal comes from
  // the show call itself.
  Library().Answer("isInterstitialAvailable", engine::JavaValue(true));  // the library shows one at a time
  EXPECT_FALSE(YorvoKit::showInterstitial(kInterstitial, [&] { ++second; }));
  Step(10);
  EXPECT_EQ(first, 1);
  // The refused show must neither run its own callback nor replace the one waiting for the open
  // ad.
  EXPECT_EQ(second, 0);
}

// A library that accepts a show while another is open: each show keeps its own callback, and every
// callback is called once, in the order of the closes, whatever kind of ad.
TEST_F(Ads, OverlappingShowsEachCallTheirOwnCallbackOnce) {
  auto config = kittest::FastConfig();
  config.overlappingShows = true;
  // The configuration is handed over before start-up, so the library already allows overlapping
  // shows when the kit runs.
  Library(config);
  InitAndWait();
  std::vector<std::string> calls;
  ASSERT_TRUE(YorvoKit::showInterstitial(kInterstitial, [&] { calls.push_back("first"); }));
  // Each kind has its own cache, so a wait is needed only before the second show of the same kind.
  // The first rewarded show below follows without one.
  Advance(600);
  ASSERT_TRUE(YorvoKit::showInterstitial(kInterstitial, [&] { calls.push_back("second"); }));
  YorvoKit::showRewarded(kRewarded, [&](bool watched) { calls.push_back(watched ? "reward watched" : "reward skipped"); });
  Advance(600);
  YorvoKit::showRewarded(kRewarded, [&](bool watched) { calls.push_back(watched ? "reward 2 watched" : "reward 2 skipped"); });
  EXPECT_TRUE(calls.empty());
  Step(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "reward watched", "reward 2 watched"}));
  Step(10);
  EXPECT_EQ(calls.size(), 4u) << "no callback twice";
}

// The interstitial question may come from any thread while the cache's clock is replaced.
TEST_F(Ads, TheCachesClockCanBeReplacedWhileAnotherThreadAsks) {
  InitAndWait();
  std::atomic<bool> stop{false};
  std::thread asker([&] {
    while (!stop.load()) (void)AdsManager::Instance().IsInterstitialAvailable(kInterstitial, 0);
  });
  for (int i = 0; i < 2000; ++i) {
    auto clock = std::make_shared<engine::ManualClock>();
    // Set before the clock is handed over, so the other thread never meets a half-prepared one.
    // Each new clock reads one second later than the last, which lets the cached answer expire
    // again and again.
    clock->Set(100.0 + i);
    AdsManager::Instance().SetClock(clock);
  }
  stop = true;
  // The thread uses stop by reference and must end before that variable does. Destroying a thread
  // that is still joinable would also terminate the program.
  asker.join();
  AdsManager::Instance().SetClock(clock_);
}

TEST_F(Ads, TheBannerWaitsForDoneAndTheDebugSwitch) {
  Library();
  YorvoKit::showBanner();
  EXPECT_EQ(Library().CountOf("showBanner"), 0);  // not initialised
  StartKit();
  ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
  DebugService::Instance().BannerDisabled = true;
  YorvoKit::showBanner();
  // Still zero after start-up, so the call made before initialisation was dropped and not saved
  // for later.
  EXPECT_EQ(Library().CountOf("showBanner"), 0);
  DebugService::Instance().BannerDisabled = false;
  int started = 0;
  YorvoKitInternal::QVManager::Instance().Config()->onBannerDisplayStarted += [&] { ++started; };
  YorvoKit::showBanner();
  EXPECT_EQ(Library().CountOf("showBanner"), 1);
  Step(3);
  EXPECT_EQ(started, 1);
}

// The expected pause while an ad is open, for one platform.
struct AudioCase {
  const char* name;
  engine::RuntimePlatform platform;
  bool pausedDuringShow;
};
void PrintTo(const AudioCase& c, std::ostream* os) { *os << c.name; }

class AudioAroundShows : public Ads, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(AudioAroundShows, PausesOnlyOnIos) {
  // Set before the kit starts, so start-up already sees the platform of the row.
  world_.System().platform = GetParam().platform;
  InitAndWait();
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);  // the delivered configuration switched it off
  ASSERT_TRUE(YorvoKit::showInterstitial(kInterstitial, nullptr));
  EXPECT_EQ(engine::Audio::Paused(), GetParam().pausedDuringShow);
  Step(5);
  // Holds on every platform: where the show paused the audio, the close has resumed it by now.
  EXPECT_FALSE(engine::Audio::Paused());
  Library().Refuse("showRewarded");
  std::vector<bool> got;
  YorvoKit::showRewarded(kRewarded, [&](bool r) { got.push_back(r); });
  EXPECT_FALSE(engine::Audio::Paused());  // a refused start resumes at once
  // On iOS the count is two: one resume when the interstitial closed and one after the refused
  // rewarded show. Elsewhere nothing was paused, so no resume is logged.
  EXPECT_EQ(log_.Count("[YorvoKit] AudioPause False"), GetParam().pausedDuringShow ? 2 : 0);
}

const AudioCase kAudio[] = {
    {"Android", engine::RuntimePlatform::Android, false},
    {"Desktop", engine::RuntimePlatform::LinuxPlayer, false},
    {"Ios", engine::RuntimePlatform::IPhonePlayer, true},
};

INSTANTIATE_TEST_SUITE_P(Table, AudioAroundShows, ::testing::ValuesIn(kAudio),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
