#include <vector>

#include "game/autopilot/Autopilot.h"
#include "game/session/GameManager.h"
#include "game/world/WorldTestSupport.h"

namespace {

// The pilot on the shipped game screen, frame by frame as a runner drives it.
class AutopilotTest : public world_testing::WorldTest {
 protected:
  void SetUp() override {
    library_.LoadDirectory(UPDRAFT_DATA_DIR);
    Boot();
    Engine().LoadNow("Game");
  }
  // Runs frames until `done` holds, at most `limit`; returns whether it held.
  template <class Pred>
  bool Fly(Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
      std::vector<engine::InputEvent> events;
      pilot_.BeforeFrame(Engine(), events);
      engine_->Frames(1, 1.0f / 60, events);
      if (done()) return true;
    }
    return false;
  }
  game::Autopilot pilot_;
};

TEST_F(AutopilotTest, ItStartsTheRunFliesItToTheEndAndFliesTheNextRunAfresh) {
  const auto started = [] { return game::GameManager::Instance && game::GameManager::Instance->hasGameStarted; };
  ASSERT_TRUE(Fly(started, 10)) << "it taps the start area";
  EXPECT_TRUE(Fly([this] { return pilot_.Done(); }, 60 * 60)) << "a level-1 run is decided within a minute";

  // A new load of the game screen, as home or next level makes: the pilot starts that run as well.
  Engine().LoadNow("Game");
  ASSERT_FALSE(started());
  ASSERT_TRUE(Fly(started, 10));
  EXPECT_FALSE(pilot_.Done());
  ASSERT_TRUE(Fly([this] { return Engine().GetInput().pointerHeld; }, 10)) << "and keeps a finger down";
}

}  // namespace
