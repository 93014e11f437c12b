/*
 * Pins down how a queue of posted actions behaves while RunPending drains it: the order of
 * posting, what an action may do to the queue from inside a run, and what follows a throw, a full
 * list or a spent budget. The tests post lambdas that mostly record into locals, run the queue,
 * then compare the record with RunPending's count. Those locals are captured by reference, so they
 * have to outlive the last run. Two tests also read the static error lines of engine::Log, and so
 * clear them first and hold a QuietLog.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "support/QuietLog.h"

namespace {

using engine::MainThreadQueue;

TEST(MainThreadQueue, RunsABatchInOrderAndLeavesWhatItQueuesForTheNextRun) {
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.Post([&] { ran.push_back(1); });
  queue.Post([&] {
    ran.push_back(2);
    // Posted from inside a running action, this must neither block nor lengthen the batch: the
    // first run reports 2 and the second reports 1. If it joined the current batch, an action that
    // posts itself again could keep one run going without end.
    queue.Post([&] { ran.push_back(3); });
  });
  EXPECT_TRUE(queue.HasPending());
  EXPECT_EQ(queue.RunPending(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "an action queued during the batch waits";
  EXPECT_TRUE(queue.HasPending());
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.RunPending(), 0u);
}

TEST(MainThreadQueue, AFailingActionIsLoggedAndTheBatchGoesOn) {
  testing_support::QuietLog quiet;
  // The error lines are static and may hold those of earlier tests; clearing them lets the count
  // of 1 below stand for this one throw.
  engine::Log::ClearErrorLines();
  MainThreadQueue queue;
  bool after = false;
  queue.Post([] { throw std::runtime_error("boom"); });
  queue.Post([&] { after = true; });
  queue.RunPending();
  EXPECT_TRUE(after);
  ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
  EXPECT_NE(engine::Log::ErrorLines()[0].find("boom"), std::string::npos);
}

TEST(MainThreadQueue, RefusesMissingActionsAndActionsBeyondItsCap) {
  MainThreadQueue queue(2);
  // A null action is refused but is not counted as a drop: Dropped() is 1 below, for the fourth
  // post alone.
  EXPECT_FALSE(queue.Post(nullptr));
  EXPECT_TRUE(queue.Post([] {}));
  EXPECT_TRUE(queue.Post([] {}));
  EXPECT_FALSE(queue.Post([] {})) << "the list is full";
  EXPECT_EQ(queue.Dropped(), 1u);
  EXPECT_EQ(queue.RunPending(), 2u);
  EXPECT_TRUE(queue.Post([] {})) << "room again once the frame thread took the list";
}

// Several threads post while the frame thread runs batches: every action runs once, and each
// thread's actions in the order it posted them.
TEST(MainThreadQueue, CarriesWorkFromManyThreads) {
  constexpr int kThreads = 4;
  constexpr int kEach = 2000;
  // The cap of 4 * 2000 = 8000 has room for every post even if no batch runs until the threads are
  // done, so none can be refused and the total has to come out exact.
  MainThreadQueue queue(kThreads * kEach);
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      // The lists need no lock: the posting threads only queue, while the pushes happen inside
      // RunPending on the test's own thread.
      for (int i = 0; i < kEach; ++i) queue.Post([&seen, t, i] { seen[static_cast<std::size_t>(t)].push_back(i); });
    });
  std::size_t total = 0;
  // The limit on rounds makes lost actions fail the test rather than hang it.
  for (int round = 0; round < 100000 && total < static_cast<std::size_t>(kThreads * kEach); ++round) {
    total += queue.RunPending();
    std::this_thread::yield();
  }
  // After the joins no post can still be on its way, so the run that follows picks up whatever
  // came in after the last round.
  for (auto& p : posters) p.join();
  total += queue.RunPending();
  EXPECT_EQ(total, static_cast<std::size_t>(kThreads * kEach));
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)], i);
  }
}

}  // namespace

// A flood cannot stall the frame: each run takes at most its budget, and what is left runs first
// next time, ahead of anything posted since, so the order of posting is kept across runs.
TEST(MainThreadQueue, RunsAtMostItsBudgetPerRunAndKeepsTheOrderAcrossRuns) {
  MainThreadQueue queue(100, 4);
  std::vector<int> ran;
  for (int i = 0; i < 10; ++i) queue.Post([&ran, i] { ran.push_back(i); });
  const std::vector<std::size_t> expectedRuns{4, 4};
  for (const std::size_t expected : expectedRuns) EXPECT_EQ(queue.RunPending(), expected);
  // Eight of the ten have run and two are left. The next run reports 2, not 3, although its budget
  // of 4 has room for this post too: the rest of an old batch is not topped up with newer actions.
  queue.Post([&ran] { ran.push_back(10); });
  EXPECT_TRUE(queue.HasPending());
  EXPECT_EQ(queue.RunPending(), 2u) << "the rest of the first batch, before the later post";
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_FALSE(queue.HasPending());
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(MainThreadQueue, ClearForgetsWhatIsLeftOfABatchToo) {
  MainThreadQueue queue(100, 2);
  int ran = 0;
  for (int i = 0; i < 5; ++i) queue.Post([&ran] { ++ran; });
  // Sixth in line with a budget of 2, this action is never reached: the first run takes two
  // increments, and the outer Clear() drops the other four, this one included.
  queue.Post([&queue] { queue.Clear(); });
  EXPECT_EQ(queue.RunPending(), 2u);
  queue.Clear();
  EXPECT_FALSE(queue.HasPending());
  EXPECT_EQ(queue.RunPending(), 0u);
  EXPECT_EQ(ran, 2);

  // An action that clears the queue ends its own batch.
  for (int i = 0; i < 3; ++i) queue.Post([&queue, &ran, i] {
    ++ran;
    // The first action counts itself and then clears, so the other two of its batch are dropped:
    // the run reports 1 and `ran` goes from 2 to 3.
    if (i == 0) queue.Clear();
  });
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_FALSE(queue.HasPending());
  EXPECT_EQ(ran, 3);
}

TEST(MainThreadQueue, TheFirstDropIsLoggedOnTheFrameThreadAndLaterOnesOnlyCounted) {
  testing_support::QuietLog quiet;
  engine::Log::ClearErrorLines();
  MainThreadQueue queue(1);
  queue.Post([] {});
  // With a cap of 1 the post above fills the list, so these three are all dropped.
  for (int i = 0; i < 3; ++i) queue.Post([] {});
  EXPECT_TRUE(engine::Log::ErrorLines().empty()) << "posting threads do not log";
  queue.RunPending();
  // The run emptied the list, so this post fits and the next one is the fourth drop. The second
  // run adds no line for it, which leaves the one line of the first run.
  queue.Post([] {});
  queue.Post([] {});
  queue.RunPending();
  EXPECT_EQ(queue.Dropped(), 4u);
  ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
  EXPECT_NE(engine::Log::ErrorLines()[0].find("later drops are only counted"), std::string::npos);
}
