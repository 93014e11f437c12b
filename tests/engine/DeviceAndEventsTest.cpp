/*
 * Checks which vibration device answers a call and how queued input is dealt out to frames. The
 * chosen and the platform device are set through static calls, so the first test hands both back
 * before its local motors go out of scope. The event test polls twice, because a tap is split over
 * two frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Vibration.h"
#include "engine/platform/headless/QueuedEvents.h"
#include "engine/render/Display.h"

namespace {

class CountingMotor : public engine::VibrationDevice {
 public:
  void Vibrate() override { ++calls; }
  void Vibrate(std::int64_t) override { ++calls; }
  void Vibrate(const std::vector<std::int64_t>&, std::int32_t) override { ++calls; }
  void Cancel() override { ++calls; }
  int calls = 0;
};

TEST(Vibration, AChosenDeviceComesBeforeThePlatformsAndNoneIsTheLastResort) {
  CountingMotor platform, chosen;
  engine::Vibration::Device().Vibrate(10);  // none: nothing to observe, nothing breaks
  engine::Vibration::SetPlatformDevice(&platform);
  engine::Vibration::Device().Vibrate(10);
  EXPECT_EQ(platform.calls, 1);
  EXPECT_EQ(engine::Vibration::Use(&chosen), nullptr);
  engine::Vibration::Device().Cancel();
  EXPECT_EQ(chosen.calls, 1);
  EXPECT_EQ(platform.calls, 1);
  EXPECT_EQ(engine::Vibration::Use(nullptr), &chosen);
  engine::Vibration::Device().Vibrate();
  EXPECT_EQ(platform.calls, 2);
  // The chosen device was cleared by Use(nullptr) above; this drops the other pointer, which would
  // otherwise dangle once the motors on this stack are gone.
  engine::Vibration::SetPlatformDevice(nullptr);
  EXPECT_NE(&engine::Vibration::Device(), &platform);
}

TEST(QueuedEvents, ATapPressesWithTheNextFrameAndReleasesWithTheOneAfter) {
  engine::QueuedEvents events;
  const engine::Display display;
  events.Push({engine::InputEvent::Kind::PointerMove, {5, 5}});
  // One call, two events: the press goes out with the first poll, behind the move queued before
  // it, and the release with the second.
  events.PushTap({10, 20});
  EXPECT_FALSE(events.Empty());

  engine::PlatformEvents frame;
  events.Poll(display, frame);
  ASSERT_EQ(frame.input.size(), 2u);
  EXPECT_EQ(frame.input[0].kind, engine::InputEvent::Kind::PointerMove);
  EXPECT_EQ(frame.input[1].kind, engine::InputEvent::Kind::PointerDown);
  EXPECT_FALSE(events.Empty()) << "the release is still owed";

  // Emptied so that the size below counts the second poll alone.
  frame.Clear();
  events.Poll(display, frame);
  ASSERT_EQ(frame.input.size(), 1u);
  EXPECT_EQ(frame.input[0].kind, engine::InputEvent::Kind::PointerUp);
  EXPECT_EQ(frame.input[0].position.y, 20);
  EXPECT_TRUE(events.Empty());
}

}  // namespace
