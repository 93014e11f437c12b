/*
 * Tests two behaviours that switch their object off after a delay: one counts anew from each
 * activation, the other acts at most once. Objects are created in code on an empty screen, and
 * time moves only by running frames. Activation changes are made between frames, so the expected
 * switch-off times can be checked to the frame.
 */
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/world/DeActivateAfterTime.h"
#include "game/world/SetInactiveByTime.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;

constexpr int kFps = 60;

class TimedDeactivationTest : public world_testing::WorldTest {
 protected:
  void SetUp() override { Boot(); }
  // Frame numbers from here on count from 1; frame f ends at t = f / 60.
  void RunTo(double t) {
    while (engine::Time::GameTime() < t - 1e-6) Frames(1);
  }
};

// Each event is applied between frames at its time; `offFrom` is when the object is first seen off.
TEST_F(TimedDeactivationTest, DeActivateAfterTimeCountsFromEachActivation) {
  struct Event {
    double at;
    bool active;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    double offFrom;  // the first frame end at which the behaviour has switched the object off
  };
  // The delay is 1.2 s from the latest activation: 5 + 1.2 = 6.2 and 0.7 + 1.2 = 1.9. In the last
  // case the time from 0 to 0.5 is not credited.
  const Case cases[] = {
      {"on at 0", {{0, true}}, 1.2},
      {"on again at 5", {{0, true}, {5, true}}, 6.2},
      {"off at 0.5 by someone else, on at 0.7", {{0, true}, {0.5, false}, {0.7, true}}, 1.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    library_ = {};
    Boot();
    GameObject* o = World().CreateObject("Effect");
    // Switched off before the component is added, so the event at 0 is its first activation and
    // starts the count.
    o->SetActive(false);
    o->AddComponent<game::DeActivateAfterTime>();
    // Event times are relative to this moment, because the game clock need not be at 0 here.
    const double start = engine::Time::GameTime();
    double lastOn = 0;
    for (const Event& e : c.events) {
      RunTo(start + e.at);
      o->SetActive(e.active);
      if (e.active) lastOn = e.at;
    }
    RunTo(start + c.offFrom - 1.0 / kFps);
    EXPECT_TRUE(o->ActiveSelf()) << "still on one frame before " << c.offFrom << " (last on at " << lastOn << ")";
    Frames(1);
    EXPECT_FALSE(o->ActiveSelf()) << "off at " << c.offFrom;
  }
}

TEST_F(TimedDeactivationTest, PausedTimeHoldsBothDelays) {
  GameObject* a = World().CreateObject("A");
  a->AddComponent<game::DeActivateAfterTime>();
  GameObject* b = World().CreateObject("B");
  b->AddComponent<game::SetInactiveByTime>()->timeToInactive = 0.5f;
  // One frame at normal speed lets both delays begin before time is stopped.
  Frames(1);
  engine::Time::SetTimeScale(0);
  Frames(10 * kFps);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_TRUE(b->ActiveSelf());
  engine::Time::SetTimeScale(1);
  // Two seconds is longer than both delays, 1.2 s and 0.5 s.
  Frames(kFps * 2);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
}

TEST_F(TimedDeactivationTest, SetInactiveByTimeActsOnTheFirstUseOnly) {
  GameObject* o = World().CreateObject("Flash");
  o->AddComponent<game::SetInactiveByTime>()->timeToInactive = 0.5f;
  // 29 frames are one short of 0.5 s; the two that follow take the total to 31, which also covers
  // the first frame from which the delay counts.
  Frames(kFps / 2 - 1);
  EXPECT_TRUE(o->ActiveSelf());
  Frames(2);
  EXPECT_FALSE(o->ActiveSelf()) << "0.5 s after its first frame";
  o->SetActive(true);
  Frames(5 * kFps);
  EXPECT_TRUE(o->ActiveSelf()) << "a second use stays on";
}

TEST_F(TimedDeactivationTest, SetInactiveByTimeSwitchedOffEarlyNeverActs) {
  GameObject* o = World().CreateObject("Flash");
  o->AddComponent<game::SetInactiveByTime>()->timeToInactive = 0.5f;
  // Ten frames are about 0.17 s, well inside the 0.5 s delay, so the object goes off before the
  // behaviour has acted.
  Frames(10);
  o->SetActive(false);
  Frames(5);
  o->SetActive(true);
  Frames(5 * kFps);
  EXPECT_TRUE(o->ActiveSelf());
}

}  // namespace
