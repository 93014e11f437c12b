/*
 * Checks that work handed to the main-thread queue runs in order during the engine's frames, at
 * most a fixed number of actions per frame, and that a null action is logged instead of queued.
 */
#include <gtest/gtest.h>

#include "NetTestWorld.h"

namespace {

TEST(ThreadManager, AMissingActionIsLoggedAndIgnored) {
  net_test::NetWorld world;
  game::ThreadManager::ExecuteOnMainThread(nullptr);
  EXPECT_FALSE(game::ThreadManager::Queue().HasPending());
  EXPECT_NE(world.LogText().find("No action to execute on main thread!"), std::string::npos);

  int ran = 0;
  game::ThreadManager::ExecuteOnMainThread([&] {
    ++ran;
    game::ThreadManager::ExecuteOnMainThread([&] { ++ran; });
  });
  world.engine_.Frames(1);
  EXPECT_EQ(ran, 1) << "an action queued by an action waits for the next frame";
  world.engine_.Frames(1);
  EXPECT_EQ(ran, 2);
}

// However much a peer sent, one frame handles a bounded share of it and the rest follows in order.
TEST(ThreadManager, AFrameHandlesABoundedShareOfAFlood) {
  net_test::NetWorld world;
  constexpr int kFlood = 1000;
  std::vector<int> ran;
  for (int i = 0; i < kFlood; ++i) game::ThreadManager::ExecuteOnMainThread([&ran, i] { ran.push_back(i); });
  world.engine_.Frames(1);
  EXPECT_EQ(ran.size(), engine::MainThreadQueue::kDefaultMaxPerRun);
  // Five frames in all must drain the 1000 actions, so the test holds only while the per-frame
  // limit lies between 200 and 1000.
  world.engine_.Frames(4);
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kFlood));
  for (int i = 0; i < kFlood; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
}

}  // namespace
