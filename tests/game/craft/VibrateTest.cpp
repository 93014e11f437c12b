/*
 * Checks that vibration calls reach the current device and that patterns are turned into rumble
 * lengths. A FakeVibrator takes over as the device while it lives and records calls as text;
 * destroying it brings back the one before. RumbleLength is a plain calculation and needs no
 * device.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CraftWorld.h"
#include "engine/device/RumbleLength.h"

namespace {

using craft_test::FakeVibrator;

TEST(Vibrate, EachOperationReachesTheDeviceTheHandleWasMadeWith) {
  struct Case {
    std::function<void(game::Vibrate&)> call;
    std::string expected;
  };
  const Case cases[] = {
      {[](game::Vibrate& v) { v.Vibrates(); }, "vibrate"},
      {[](game::Vibrate& v) { v.Vibrates(18); }, "vibrate 18"},
      {[](game::Vibrate& v) { v.Vibrates({0, 100, 50, 200}, -1); }, "pattern 0 100 50 200 repeat -1"},
      {[](game::Vibrate& v) { v.Cancel(); }, "cancel"},
  };
  for (const Case& c : cases) {
    // Must exist before the handle, which is tied to the device present when it is made.
    FakeVibrator device;
    game::Vibrate handle;
    c.call(handle);
    EXPECT_EQ(device.calls, (std::vector<std::string>{c.expected}));
  }
}

TEST(Vibrate, RemovingTheDeviceGivesLaterHandlesTheGamepadAgain) {
  std::vector<std::string> seen;
  {
    FakeVibrator device;
    game::Vibrate().Vibrates(18);
    // Copied out because the device and its record end with this block.
    seen = device.calls;
  }
  EXPECT_EQ(seen.size(), 1u);
  FakeVibrator outer;
  {
    FakeVibrator inner;
    game::Vibrate().Vibrates(5);
    EXPECT_EQ(inner.calls.size(), 1u);
  }
  // The outer device sees only this call; the 5 went to the inner one alone.
  game::Vibrate().Vibrates(7);
  EXPECT_EQ(outer.calls, (std::vector<std::string>{"vibrate 7"})) << "the previous device comes back";
}

TEST(GamepadRumble, APatternRumblesForItsOnTimesOrUntilCancelledWhenItRepeats) {
  struct Case {
    std::vector<std::int64_t> pattern;
    std::int32_t repeat;
    std::int64_t expected;
  };
  // Entries alternate off and on, starting with off, so {0, 100, 50, 200} rumbles for 100 + 200 =
  // 300. A repeat index inside the pattern gives -1, meaning until cancelled, unless there is no
  // on time to repeat.
  const Case cases[] = {
      {{0, 100, 50, 200}, -1, 300},
      {{0, 100, 50, 200}, 0, -1},
      {{0, 100, 50, 200}, 3, -1},
      {{0, 100}, 2, 100},      // no such index: played once
      {{100}, -1, 0},          // only an off time
      {{}, -1, 0},
      {{0, -40, 10, 60}, -1, 60},  // a negative on time adds nothing
      {{500, 0}, 0, 0},        // nothing to repeat
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::RumbleLength(c.pattern, c.repeat), c.expected)
        << c.pattern.size() << " entries, repeat " << c.repeat;
  }
}

}  // namespace
