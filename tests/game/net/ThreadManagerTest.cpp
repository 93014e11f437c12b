/*
 * Checks that the ThreadManager logs and drops a null action, and that an action queued while the
 * queue is being run waits until the next frame, so it cannot prolong the current one.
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

}  // namespace
