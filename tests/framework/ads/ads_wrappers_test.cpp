/*
 * Drives the two ad wrappers and the weighted reward draw without a real ad service or real
 * chance. The ad tests put a scripted subclass between the wrapper and the service: TryShowAd asks
 * IsAllow, the show override stores the handler it is given, and the test ends the view later by
 * calling that handler. The reward tests replace Draw to try exact boundary values, then use the
 * engine's seeded generator to check the shares over many draws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "framework/ads/ads_interstitial.hpp"
#include "framework/ads/ads_reward.hpp"
#include "framework/rewards/reward_system.hpp"

namespace {

using Quelvar::Core::RewardItemBase;
using Quelvar::Core::RewardItemConfig;
using Quelvar::Core::RewardSystem;
using Quelvar::Core::Ads::AdsInterstitial;
using Quelvar::Core::Ads::AdsReward;

// An ad service on a script: whether ads are allowed, and the views it was asked for, finished later.
struct FakeService {
  bool allowed = false;
  std::vector<std::string> shownKeys;
  // Set by the show call and called by the test, so a test can look at the state between the start
  // of a view and its end. Empty until a view has been shown.
  std::function<void(bool)> pendingReward;
  std::function<void()> pendingClose;
};

class ScriptedReward : public AdsReward {
 public:
  ScriptedReward(FakeService& s, std::function<void()> reward) : AdsReward(std::move(reward), "ad_rewarded_skip", {}), s_(s) {}
  bool IsAllow() override { return s_.allowed; }
  void ShowRewardedVideo(const std::string& key, std::function<void(bool)> handler) override {
    s_.shownKeys.push_back(key);
    s_.pendingReward = std::move(handler);
  }

 private:
  // A reference, so the test can switch `allowed` after the wrapper is built and the next
  // TryShowAd sees it. The service must outlive the wrapper.
  FakeService& s_;
};

class ScriptedInterstitial : public AdsInterstitial {
 public:
  ScriptedInterstitial(FakeService& s, std::function<void()> onClose) : AdsInterstitial("ad_interstitial_menu", std::move(onClose), {}), s_(s) {}
  bool IsAllow() override { return s_.allowed; }
  void ShowInterstitial(const std::string& key, std::function<void()> onClose) override {
    s_.shownKeys.push_back(key);
    s_.pendingClose = std::move(onClose);
  }

 private:
  FakeService& s_;
};

TEST(AdsWrappers, ARewardIsGrantedOnlyForAViewWatchedToTheEnd) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "cut short");
    FakeService service;
    std::vector<std::string> order;
    ScriptedReward reward(service, [&] { order.push_back("reward"); });
    reward.OnRewardedVideoCompleted.Add([&](bool complete) { order.push_back(complete ? "completed true" : "completed false"); });

    EXPECT_FALSE(reward.TryShowAd()) << "not allowed";
    EXPECT_TRUE(service.shownKeys.empty());
    EXPECT_TRUE(order.empty()) << "nothing shown, nothing raised";

    service.allowed = true;
    EXPECT_TRUE(reward.TryShowAd());
    EXPECT_EQ(service.shownKeys, std::vector<std::string>{"ad_rewarded_skip"});
    EXPECT_TRUE(order.empty()) << "nothing before the view ends";
    // Ends the view. A full view grants the reward before it raises the completed event, so a
    // listener to that event finds the reward already given; a view cut short raises the event
    // with false and grants nothing.
    service.pendingReward(watched);
    const std::vector<std::string> expected =
        watched ? std::vector<std::string>{"reward", "completed true"} : std::vector<std::string>{"completed false"};
    EXPECT_EQ(order, expected);
  }
}

TEST(AdsWrappers, AnInterstitialCallsBackWhenItClosesAndWarnsWhenNotAllowed) {
  engine::ScopedLogCapture log;
  FakeService service;
  int closed = 0;
  ScriptedInterstitial ad(service, [&] { ++closed; });
  EXPECT_FALSE(ad.TryShowAd());
  // The refusal is logged but the close callback stays uncalled, so a caller that continues its
  // flow in that callback must also handle a false return.
  EXPECT_EQ(log.Count("Interstitial is not allowed"), 1);
  EXPECT_EQ(closed, 0);

  service.allowed = true;
  EXPECT_TRUE(ad.TryShowAd());
  EXPECT_EQ(closed, 0);
  service.pendingClose();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(service.shownKeys, std::vector<std::string>{"ad_interstitial_menu"});
}

// The draw pinned to a value.
class PinnedRewardSystem : public RewardSystem {
 public:
  using RewardSystem::RewardSystem;
  float pinned = 0.0f;
  // Starts at a value no sum of weights here can give, so a test that never reached Draw would not
  // pass by chance.
  float totalSeen = -1.0f;

 protected:
  float Draw(float total) override {
    totalSeen = total;
    return pinned;
  }
};

std::shared_ptr<RewardItemConfig> Entry(float weight, bool withItem = true) {
  auto c = std::make_shared<RewardItemConfig>();
  c->weightToDrop = weight;
  if (withItem) c->rewardItemBase = std::make_shared<RewardItemBase>();
  return c;
}

TEST(WeightedRewards, EachEntryWinsTheDrawsOfItsShareOfTheTotal) {
  engine::ScopedLogCapture log;
  auto first = Entry(1), never = Entry(0), third = Entry(3);
  // The weights 1, 0 and 3 add up to 4. Draws from 0 up to but not including 1 go to `first`,
  // those from 1 up to 4 to `third`; `never` has a share of no width, so even a draw of exactly 1
  // passes over it.
  PinnedRewardSystem system({first, never, third});
  struct Case {
    float draw;
    std::shared_ptr<RewardItemConfig> winner;
    bool warned;
  };
  // The values sit on both sides of each border. The draw 4.0 equals the total and lies in no
  // share: the last entry is given as a fallback, and the warning tells that apart from an
  // ordinary win by `third`.
  const std::vector<Case> cases = {
      {0.0f, first, false}, {0.999f, first, false}, {1.0f, third, false}, {3.999f, third, false}, {4.0f, third, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    const int warnings = log.Count("!!!!!! Was not current found!!!!!!");
    system.pinned = c.draw;
    EXPECT_EQ(system.GetRewardItem(), c.winner->rewardItemBase);
    EXPECT_FLOAT_EQ(system.totalSeen, 4.0f);
    EXPECT_EQ(log.Count("!!!!!! Was not current found!!!!!!") - warnings, c.warned ? 1 : 0);
  }

  // A winner without an item gives the last entry's, with the warning.
  auto last = Entry(2);
  // The draw 0.5 falls in the first entry's share, 0 to 1, but that entry carries no item.
  PinnedRewardSystem hollow({Entry(1, false), last});
  hollow.pinned = 0.5f;
  EXPECT_EQ(hollow.GetRewardItem(), last->rewardItemBase);

  // Nothing to draw from: none, with the warning.
  PinnedRewardSystem empty(std::vector<std::shared_ptr<RewardItemConfig>>{});
  const int before = log.Count("!!!!!! Was not current found!!!!!!");
  EXPECT_EQ(empty.GetRewardItem(), nullptr);
  EXPECT_EQ(log.Count("!!!!!! Was not current found!!!!!!"), before + 1);
}

TEST(WeightedRewards, TheEngineGeneratorNeverDrawsAWeightlessEntry) {
  engine::World world;
  // A fixed seed makes the run repeatable. With 4000 draws at a chance of 1/4 the standard
  // deviation of the share is about 0.007, so the allowed 0.03 is more than four of them and still
  // catches wrong weighting.
  engine::Random::Shared().SetSeed(7);
  auto first = Entry(1), never = Entry(0), third = Entry(3);
  RewardSystem system({first, never, third});
  int firsts = 0, thirds = 0;
  for (int i = 0; i < 4000; ++i) {
    auto item = system.GetRewardItem();
    // Items are compared by pointer, which works because Entry makes a separate item for each
    // entry.
    ASSERT_NE(item, never->rewardItemBase);
    (item == first->rewardItemBase ? firsts : thirds)++;
  }
  // About one in four for the first entry.
  EXPECT_NEAR(firsts / 4000.0, 0.25, 0.03);
}

}  // namespace
