/*
 * Checks a fixed-length queue of recent indexes that keeps random picks from repeating too soon.
 * The constructor takes a storage key, the size of the range and the queue length, and loads what
 * was saved under the key. A new index enters at the back and pushes the oldest off the front, and
 * -1 marks an unused slot. Picks avoid the queue when the range is larger than the queue, since
 * otherwise no free index might be left.
 */
#include "framework/util/queue_data_indexing.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/storage/preferences.hpp"
#include "framework/save/data.hpp"
#include "tests/framework/support/storage_fixture.hpp"

namespace {

using Quelvar::Core::Extensions::QueueDataIndexing;

class RecentIndexQueue : public frameworktest::StorageFixture {};

TEST_F(RecentIndexQueue, NotInUseWhenTheRangeIsNotLargerThanTheQueue) {
  QueueDataIndexing q("Level_queue_indexing", 10, 50);
  EXPECT_FALSE(q.IsUseQueue());
  std::set<int> seen;
  // With even odds, the chance that 300 draws miss one of ten values is about 2 in 10 trillion, so
  // the count below is stable.
  for (int i = 0; i < 300; ++i) seen.insert(q.GetNewRandomIndexQueue());
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(*seen.rbegin(), 9);
  EXPECT_FALSE(q.WriteInQueueIndex(3));
  EXPECT_EQ(q.QueueIndexing(), std::vector<int>(50, -1));  // picks are written nowhere
  // A forced write skips both the in-use test and the duplicate test, so 3 lands in the last two
  // slots.
  q.ForceWriteInQueueIndex(3);
  q.ForceWriteInQueueIndex(3);
  EXPECT_EQ(q.QueueIndexing()[48], 3);
  EXPECT_EQ(q.QueueIndexing()[49], 3);
}

TEST_F(RecentIndexQueue, InUsePicksAvoidTheQueueAndDropTheOldest) {
  // 60 values against 50 slots leave at least ten free for a pick.
  QueueDataIndexing q("Level_queue_indexing", 60, 50);
  ASSERT_TRUE(q.IsUseQueue());
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(q.WriteInQueueIndex(i));
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(q.QueueIndexing(), expected);
  for (int round = 0; round < 100; ++round) {
    // Copied before the pick, because the pick enters the queue itself and would then be found
    // there.
    std::vector<int> before = q.QueueIndexing();
    int pick = q.GetNewRandomIndexQueue();
    ASSERT_FALSE(QueueDataIndexing::IsHaveIndex(pick, before)) << pick;
    ASSERT_GE(pick, 0);
    ASSERT_LT(pick, 60);
    // The expected queue is the old one without its front entry and with the pick at the back.
    std::vector<int> shifted(before.begin() + 1, before.end());
    shifted.push_back(pick);
    ASSERT_EQ(q.QueueIndexing(), shifted);
  }
}

TEST_F(RecentIndexQueue, PicksStayOutsideTheQueueAcrossASaveAndReload) {
  std::vector<int> queue;
  {
    // 55 values against 50 slots leave five free once the queue is full, so a pick that ignored
    // the queue would soon be caught. The 80 picks are more than enough to fill it.
    QueueDataIndexing q("Level_queue_indexing", 55, 50);
    for (int i = 0; i < 80; ++i) q.GetNewRandomIndexQueue();
    q.Save();
    queue = q.QueueIndexing();
    // Must follow q.Save(), which puts the array into the preferences, and come before the new
    // world starts.
    ASSERT_TRUE(engine::Preferences::Save());
  }
  StartWorld();
  QueueDataIndexing reloaded("Level_queue_indexing", 55, 50);
  EXPECT_EQ(reloaded.QueueIndexing(), queue);
  for (int i = 0; i < 80; ++i) {
    std::vector<int> before = reloaded.QueueIndexing();
    ASSERT_FALSE(QueueDataIndexing::IsHaveIndex(reloaded.GetNewRandomIndexQueue(), before));
  }
}

TEST_F(RecentIndexQueue, LoadAlignsShorterAndCutsLongerSavedArrays) {
  struct Case {
    std::vector<int> saved;
    std::vector<int> loaded;
    bool result;
  };
  // Padding and cutting both happen at the front, so the newest entries keep their places at the
  // back. Three saved values in five slots get two -1 before them; seven lose 1 and 2. An empty
  // array counts as nothing loaded.
  const Case cases[] = {
      {{7, 8, 9}, {-1, -1, 7, 8, 9}, true},
      {{1, 2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}, true},
      {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, true},
      {{}, {-1, -1, -1, -1, -1}, false},
  };
  for (const Case& c : cases) {
    Quelvar::Core::Ui::Data::Save(c.saved, "q");
    QueueDataIndexing q("q", 20, 5);
    // The constructor has already loaded the array; the explicit Load below is called for its
    // result.
    EXPECT_EQ(q.QueueIndexing(), c.loaded);
    EXPECT_EQ(q.Load(), c.result);
  }
}

TEST_F(RecentIndexQueue, CorruptSavedQueueStartsClearedWithTheWarning) {
  // Text that is not JSON, an object in place of an array, and an array holding something other
  // than a number.
  for (const char* stored : {"garbage", "{\"a\": 1}", "[1, \"x\"]"}) {
    engine::Preferences::SetString("Level_queue_indexing", stored);
    // Cleared before the constructor, which logs the warning, so that the count of one belongs to
    // this text.
    log.Sink().Clear();
    QueueDataIndexing q("Level_queue_indexing", 60, 50);
    EXPECT_EQ(q.QueueIndexing(), std::vector<int>(50, -1)) << stored;
    EXPECT_EQ(log.Count("QuelvarLog Warning  : No exist data with key Level_queue_indexing"), 1) << stored;
    EXPECT_NE(q.GetNewRandomIndexQueue(), -1);
  }
}

TEST_F(RecentIndexQueue, WritesAndForcedPicks) {
  QueueDataIndexing q("q", 10, 3);
  EXPECT_TRUE(q.WriteInQueueIndex(4));
  EXPECT_TRUE(q.WriteInQueueIndex(5));
  EXPECT_FALSE(q.WriteInQueueIndex(4));   // already queued: order unchanged
  EXPECT_FALSE(q.WriteInQueueIndex(-2));  // negative
  EXPECT_EQ(q.QueueIndexing(), (std::vector<int>{-1, 4, 5}));
  // 9 is the last index of a range of 10, so it is taken as given and pushes out the remaining -1.
  EXPECT_EQ(q.GetForceNewIndexQueue(9), 9);
  EXPECT_EQ(q.QueueIndexing(), (std::vector<int>{4, 5, 9}));
  int pick = q.GetForceNewIndexQueue(10);  // the range's size: a random pick instead
  // The replacement pick avoids the queue like an ordinary one.
  EXPECT_FALSE(pick == 4 || pick == 5 || pick == 9);
  EXPECT_EQ(q.QueueIndexing().back(), pick);
  q.ClearQueue();
  EXPECT_EQ(q.QueueIndexing(), (std::vector<int>{-1, -1, -1}));
}

TEST_F(RecentIndexQueue, SavedFormIsTheIndentedArray) {
  QueueDataIndexing q("Level_queue_indexing", 10, 3);
  q.Save();
  // Unused slots are saved too, so the array keeps its full length.
  EXPECT_EQ(engine::Preferences::GetString("Level_queue_indexing"), "[\n  -1,\n  -1,\n  -1\n]");
}

TEST_F(RecentIndexQueue, QueueLengthBelowOneIsRaisedToOne) {
  QueueDataIndexing q("q", 5, 0);
  EXPECT_EQ(q.QueueIndexing().size(), 1u);
  EXPECT_TRUE(log.Contains("is raised to 1"));
  // The single slot is overwritten by each accepted index. A range of 5 is larger than 1, so the
  // queue is in use.
  EXPECT_TRUE(q.WriteInQueueIndex(2));
  EXPECT_EQ(q.QueueIndexing(), std::vector<int>{2});
}

}  // namespace
