/*
 * Tests how a level collection picks the next level, with and without a rule that mixes repeats in
 * among new levels. Init restores the saved queue and counters, LoadCurrentLevel and LoadNextLevel
 * read the last two queue entries, and GetLevel then chooses for each further level number. The
 * queue of recent choices keeps random draws from repeating too soon, but it is in use only for
 * collections of more than fifty levels. The rule's counters and the queue live in the preference
 * store, so tests also write broken values there before Init and check what is made of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/storage/preferences.hpp"
#include "framework/save/data.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/levels/rule_queue_repeat_level.hpp"
#include "shell/records/player.hpp"
#include "tests/shell/support/shell_fixture.hpp"

namespace {

using Data::Collection::LevelsCollection;
using Data::RulesCollection::RuleCollection;
using Data::RulesCollection::RuleQueueRepeatLevel;
using Game::Data::Player;

// Without a second argument the collection has no rule and goes through its levels in order, then
// at random.
std::shared_ptr<LevelsCollection> Collection(int levels, std::shared_ptr<RuleCollection> rule = nullptr) {
  auto c = std::make_shared<LevelsCollection>();
  for (int i = 0; i < levels; ++i) c->_levels.emplace_back("Levels/L" + std::to_string(i));
  c->_ruleCollection = std::move(rule);
  return c;
}

// The arguments are the level number from which the rule applies, the new levels in a run, and the
// repeats after each run.
std::shared_ptr<RuleQueueRepeatLevel> Rule(int start, int launches, int repeats) {
  auto r = std::make_shared<RuleQueueRepeatLevel>();
  r->startLevelLaunchRule = start;
  r->countLaunchRuleBetweenNewLevels = launches;
  r->countRepeatLevelsBetweenNewLevels = repeats;
  return r;
}

std::vector<int> SavedQueue() { return Quelvar::Core::Ui::Data::Get<std::vector<int>>(LevelsCollection::kQueueSaveName); }

class LevelCollections : public shelltest::ShellFixture {
 protected:
  // The base constructor's Restart cannot reach this class's: run it again.
  LevelCollections() { Restart(); }
  // The fixed seed makes the random draws the same in each run, and the player record is replaced
  // because its level decides whether the rule's saved counters are used.
  void Restart() override {
    ShellFixture::Restart();
    engine::Random::Shared().SetSeed(1234);
    Player::playerInfo = Player::PlayerInfo{};
  }

  // The collection's choices for the level numbers from..to-1, as the level cycle asks for them.
  static std::vector<int> Choices(LevelsCollection& c, int from, int to) {
    std::vector<int> out;
    for (int n = from; n < to; ++n) {
      LevelsCollection::LevelPair p = c.GetLevel(n);
      EXPECT_NE(p.reference, nullptr) << n;
      EXPECT_EQ(p.reference, &c.Levels()[static_cast<std::size_t>(p.index)]) << "the reference travels with its index";
      out.push_back(p.index);
    }
    return out;
  }
};

TEST_F(LevelCollections, AFreshSaveStartsAtTheFirstLevelAndPreloadsTheSecond) {
  struct Case {
    int levels;
    int current, next;
  };
  // With one level the queue still ends in 0, 1; the next index 1 is brought down to the last
  // level, 0. The larger collections use both entries as they are.
  for (const Case& c : std::vector<Case>{{1, 0, 0}, {2, 0, 1}, {10, 0, 1}, {60, 0, 1}}) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels");
    Restart();
    auto collection = Collection(c.levels);
    collection->Init();
    LevelsCollection::LevelPair current = collection->LoadCurrentLevel();
    LevelsCollection::LevelPair next = collection->LoadNextLevel();
    EXPECT_EQ(current.index, c.current);
    EXPECT_EQ(next.index, c.next);
    EXPECT_EQ(current.reference->Address(), "Levels/L" + std::to_string(c.current));
    std::vector<int> queue = collection->QueueDataIndexing()->QueueIndexing();
    EXPECT_EQ(std::vector<int>(queue.end() - 2, queue.end()), (std::vector<int>{0, 1}));
  }
}

TEST_F(LevelCollections, WithoutARuleLevelsComeInOrderThenAtRandom) {
  // 10 levels: the queue is not in use, so draws past the end range over every level and are not
  // recorded; 60 levels: draws avoid the 50 recent choices and are recorded.
  for (int levels : {10, 60}) {
    SCOPED_TRACE(std::to_string(levels) + " levels");
    Restart();
    auto c = Collection(levels);
    c->Init();
    c->LoadCurrentLevel();
    // Covers the numbers 1 to levels - 1; number 0 was the current level loaded above.
    std::vector<int> inOrder = Choices(*c, 1, levels);
    for (int i = 0; i < levels - 1; ++i) ASSERT_EQ(inOrder[static_cast<std::size_t>(i)], i + 1);

    std::set<int> drawn;
    // With 60 levels the queue holds 10 to 59 when the first draw is made, which leaves 0 to 9.
    // Each draw pushes out the oldest entry and makes it available again, so 200 rounds are ample
    // to see each level.
    for (int round = 0; round < 200; ++round) {
      std::vector<int> before = c->QueueDataIndexing()->QueueIndexing();
      int index = c->GetLevel(levels + round).index;
      ASSERT_GE(index, 0);
      ASSERT_LT(index, levels);
      drawn.insert(index);
      std::vector<int> after = c->QueueDataIndexing()->QueueIndexing();
      // Exactly fifty levels still counts as not in use: avoiding fifty recent choices would leave
      // nothing to draw.
      if (levels <= LevelsCollection::kQueueLength) {
        EXPECT_EQ(after, before) << "nothing is written while the queue is not in use";
      } else {
        EXPECT_FALSE(std::count(before.begin(), before.end(), index)) << index << " was chosen recently";
        EXPECT_EQ(after.back(), index);
      }
    }
    EXPECT_EQ(static_cast<int>(drawn.size()), levels) << "every level can come up again";
  }
}

TEST_F(LevelCollections, TheRuleAlternatesRunsOfNewLevelsWithRepeats) {
  // L 2, R 1, from level 10 on 80 levels: 10, 11, a repeat, 12, 13, a repeat, ...
  auto c = Collection(80, Rule(10, 2, 1));
  c->Init();
  c->LoadCurrentLevel();
  // The result starts at level number 1, so number n sits at position n - 1. Numbers 1 to 21 are
  // asked for, and the rule's part begins at position 9.
  std::vector<int> got = Choices(*c, 1, 22);
  for (int n = 1; n < 10; ++n) EXPECT_EQ(got[static_cast<std::size_t>(n - 1)], n) << "below the rule's first level";
  // -1 marks a repeat, whose level is random and can only be checked against a bound.
  const std::vector<int> news = {10, 11, -1, 12, 13, -1, 14, 15, -1, 16, 17, -1};
  for (std::size_t i = 0; i < news.size(); ++i) {
    int index = got[9 + i];
    if (news[i] >= 0) {
      EXPECT_EQ(index, news[i]) << "choice " << i;
    } else {
      // The entry before a repeat is the newest level reached: the first repeat follows 11, so it
      // has to be below 12.
      EXPECT_LT(index, news[i - 1] + 1) << "a repeat is a level already reached";
    }
  }
}

TEST_F(LevelCollections, ARepeatWithoutACandidateDrawsOverTheWholeRangeButNotTheCurrentLevel) {
  // Every level reached is in the queue: the rule's repeat finds no candidate.
  auto rule = Rule(3, 1, 1);
  auto c = Collection(60, rule);
  c->Init();
  c->LoadCurrentLevel();
  Choices(*c, 1, 3);  // 1, 2
  EXPECT_EQ(c->GetLevel(3).index, 3);
  for (int round = 0; round < 20; ++round) {
    std::vector<int> queue = c->QueueDataIndexing()->QueueIndexing();
    int current = queue.back();
    // Called directly, so the fallback is tested without waiting for the rule's turn. The upper
    // bound is exclusive. With no candidate outside the queue the draw takes in the queued levels
    // too, leaving out only the current one.
    int repeat = rule->RandomValue(0, rule->IndexNewLevel());
    EXPECT_GE(repeat, 0);
    EXPECT_LT(repeat, rule->IndexNewLevel());
    EXPECT_NE(repeat, current);
  }
  EXPECT_TRUE(log.Contains("is in the recent-level queue; the draw is over all of them"));
  // An empty range gives its start, with a warning; no empty list is indexed.
  EXPECT_EQ(rule->RandomValue(0, 0), 0);
  EXPECT_TRUE(log.Contains("is empty"));
}

TEST_F(LevelCollections, AtMostFiftyLevelsThePlainWritesOfTheRuleAreRefusedAndItsForcedOnesKept) {
  auto c = Collection(20, Rule(2, 1, 1));
  c->Init();
  c->LoadCurrentLevel();
  // Level number 1 lies below the rule's first level 2, so the rule's own writes begin only after
  // the snapshot that follows.
  c->GetLevel(1);
  std::vector<int> before = c->QueueDataIndexing()->QueueIndexing();
  int fresh = c->GetLevel(2).index;  // reset rule: step 3, a new level by the plain write
  EXPECT_EQ(fresh, 2);
  EXPECT_EQ(c->QueueDataIndexing()->QueueIndexing(), before) << "refused: the queue is not in use";
  int repeat = c->GetLevel(3).index;  // a repeat, force-written
  EXPECT_LT(repeat, 3);
  // The forced write gets in although twenty levels do not use the queue; the earlier plain write
  // left no trace.
  EXPECT_EQ(c->QueueDataIndexing()->QueueIndexing().back(), repeat);
}

TEST_F(LevelCollections, ARestartContinuesFromTheSavedQueueAndCounters) {
  auto rule = Rule(2, 2, 1);
  auto c = Collection(60, rule);
  c->Init();
  c->LoadCurrentLevel();
  Choices(*c, 1, 6);  // 1, then 2, 3 (new), a repeat, 4
  // The saved level has to be at or above the rule's first level, 2; below it, Init would start
  // the counters afresh and the comparison further down would fail.
  Player::SetLevel(5);
  c->SaveDataIndexing();
  std::vector<int> queue = c->QueueDataIndexing()->QueueIndexing();
  EXPECT_EQ(SavedQueue(), queue);
  // The counters are stored as text, hence the comparison with strings.
  EXPECT_EQ(engine::Preferences::GetString("IndexNewLevel"), std::to_string(rule->IndexNewLevel()));
  EXPECT_EQ(engine::Preferences::GetString("IndexLaunchRule"), std::to_string(rule->IndexLaunchRule()));
  EXPECT_EQ(engine::Preferences::GetString("IndexRepeatLevel"), std::to_string(rule->IndexRepeatLevel()));
  const int newLevel = rule->IndexNewLevel();
  // The next choice the rule would have made.
  const int launch = rule->IndexLaunchRule(), repeatCount = rule->IndexRepeatLevel();

  // A new run: the same asset objects (they are shared), fresh run-time state.
  auto again = Collection(60, Rule(2, 2, 1));
  again->Init();
  auto* againRule = static_cast<RuleQueueRepeatLevel*>(again->RuleCollection().get());
  EXPECT_EQ(againRule->IndexNewLevel(), newLevel);
  EXPECT_EQ(againRule->IndexLaunchRule(), launch);
  EXPECT_EQ(againRule->IndexRepeatLevel(), repeatCount);
  // The second-to-last entry is the level being played and the last is the one prepared after it.
  EXPECT_EQ(again->LoadCurrentLevel().index, queue[queue.size() - 2]);
  EXPECT_EQ(again->LoadNextLevel().index, queue.back());
}

TEST_F(LevelCollections, ABrokenSavedStateCountsAsNoneOrIsCapped) {
  struct Case {
    const char* name;
    const char* queue;
    int levels;
    int current, next;
  };
  // A negative entry counts as missing: a bad second-to-last one discards the pair, so [-5, 3]
  // gives 0 and 1 and not 3, while [2, -7] keeps the 2 and takes 1 as next. Entries past the end
  // are capped, so 70 and 80 both become 9 of ten levels.
  const std::vector<Case> cases = {
      {"negative second-to-last", "[-5, 3]", 10, 0, 1},
      {"negative last", "[2, -7]", 10, 2, 1},
      {"past the end", "[70, 80]", 10, 9, 9},
      {"not JSON", "[1, 2", 10, 0, 1},
      {"one level, both negative", "[-3, -4]", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    engine::Preferences::SetString(LevelsCollection::kQueueSaveName, c.queue);
    auto collection = Collection(c.levels);
    collection->Init();
    EXPECT_EQ(collection->LoadCurrentLevel().index, c.current);
    EXPECT_EQ(collection->LoadNextLevel().index, c.next);
  }

  // The rule's counters: what does not read counts as missing, too large is capped, negative is 0.
  Restart();
  // Level 12 is above the rule's first level 10, so the saved counters are read at all.
  Player::SetLevel(12);
  engine::Preferences::SetString("IndexNewLevel", "999");
  engine::Preferences::SetString("IndexLaunchRule", "\"two\"");
  engine::Preferences::SetString("IndexRepeatLevel", "-4");
  auto rule = Rule(10, 3, 2);
  auto collection = Collection(40, rule);
  collection->Init();
  // 999 is capped at the 40 levels of the collection. The quoted word does not read as a number,
  // so the launch counter falls back to the rule's own 3, and -4 becomes 0.
  EXPECT_EQ(rule->IndexNewLevel(), 40);
  EXPECT_EQ(rule->IndexLaunchRule(), 3);
  EXPECT_EQ(rule->IndexRepeatLevel(), 0);
  EXPECT_TRUE(log.Contains("No exist data with key IndexLaunchRule"));
}

TEST_F(LevelCollections, BelowTheRulesFirstLevelTheCountersStartAfresh) {
  engine::Preferences::SetString("IndexNewLevel", "30");
  engine::Preferences::SetString("IndexLaunchRule", "0");
  engine::Preferences::SetString("IndexRepeatLevel", "0");
  auto rule = Rule(10, 2, 3);
  // One below the rule's first level: the saved 30, 0, 0 are ignored for the rule's own 10, 2, 3.
  Player::SetLevel(9);
  Collection(60, rule)->Init();
  EXPECT_EQ(rule->IndexNewLevel(), 10);
  EXPECT_EQ(rule->IndexLaunchRule(), 2);
  EXPECT_EQ(rule->IndexRepeatLevel(), 3);
  Player::SetLevel(10);
  // At level 10 the saved 30 is used, which also shows that the Init before it did not overwrite
  // the store.
  Collection(60, rule)->Init();
  EXPECT_EQ(rule->IndexNewLevel(), 30);
}

TEST_F(LevelCollections, ARuleOfAnotherKindIsRefused) {
  // The base class can be assigned to the collection, so the wrong kind is found only when Init
  // runs; it reports this with an exception that names the field.
  auto c = Collection(5, std::make_shared<RuleCollection>());
  try {
    c->Init();
    FAIL() << "a plain RuleCollection was accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("ruleCollection"), std::string::npos);
  }
}

}  // namespace
