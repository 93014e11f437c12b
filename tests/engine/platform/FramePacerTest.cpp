/*
 * Drives the frame pacer on a simulated clock, so that seconds of pacing are tested without real
 * waiting. Loop asks for a plan at the current time, carries it out by advancing the clock, and
 * reports after each frame whether something was really presented; that report is how the pacer
 * learns if vsync waits. The tests run the loop for a span, reset the counters but not the clock
 * or the pacer, and then count frames, presents, sleeps and waits in the next span.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/pacing/FramePacer.h"

namespace {

using engine::FramePacer;
using Kind = FramePacer::Plan::Kind;

// A loop that does what the pacer plans, on a simulated clock: frames cost `frameCost`, a present
// with a vsync that waits ends on the next display tick.
struct Loop {
  FramePacer pacer;
  double now = 0;
  double frameCost = 0.002;
  bool presentWaits = false;
  bool pictureUnchanged = false;  // the window leaves its picture: a present neither shows nor waits
  double tick = 1.0 / 60;
  int frames = 0, presents = 0, plans = 0, sleeps = 0, waits = 0;

  // The end is tested only before a plan, so a frame or sleep that starts inside the span may run
  // past it.
  void RunFor(double seconds) {
    const double end = now + seconds;
    while (now < end) {
      const FramePacer::Plan plan = pacer.Next(now);
      ++plans;
      switch (plan.kind) {
        case Kind::RunFrame:
          ++frames;
          now += frameCost;
          if (plan.present && !pictureUnchanged) {
            ++presents;
            // Rounds up to the next tick: a frame done at 0.018 is in tick 1.08, so the present
            // returns at tick 2, about 0.0333.
            if (presentWaits) now = (std::floor(now / tick) + 1) * tick;
          }
          // Reports what was shown, not what was planned; an unchanged picture returns at once and
          // must not count as a present that failed to wait.
          pacer.FrameDone(plan.present && !pictureUnchanged);
          break;
        case Kind::Sleep:
          ASSERT_GT(plan.seconds, 0) << "a zero sleep is a busy loop";
          ++sleeps;
          now += plan.seconds;
          break;
        case Kind::WaitForEvents:
          ASSERT_GT(plan.seconds, 0);
          ++waits;
          // Cut off at the end, since a quiet wait can be long and would carry the clock far past
          // the span.
          now = std::min(end, now + plan.seconds);
          break;
      }
    }
  }
  // Clears the counters only, so the pacer keeps what it has learned for the next span.
  void Reset() { frames = presents = plans = sleeps = waits = 0; }
};

TEST(FramePacerTest, WithoutVsyncFramesAreCappedAtTheDisplayRateBySleeping) {
  for (double hz : {60.0, 144.0}) {
    Loop loop;
    loop.pacer.SetDisplayRate(hz);
    loop.RunFor(2);
    EXPECT_NEAR(loop.frames, 2 * hz, 2) << hz;
    EXPECT_EQ(loop.presents, loop.frames);
    EXPECT_LE(loop.plans, 2 * loop.frames + 2) << "one sleep per frame, no polling";
  }
  Loop odd;
  // NAN and 0 are no usable rates, and both fall back to 60 frames per second.
  odd.pacer.SetDisplayRate(NAN);
  EXPECT_DOUBLE_EQ(odd.pacer.FrameInterval(), 1.0 / 60);
  odd.pacer.SetDisplayRate(0);
  EXPECT_DOUBLE_EQ(odd.pacer.FrameInterval(), 1.0 / 60);
}

TEST(FramePacerTest, ASlowFrameIsNotFollowedByABurstOfCatchUpFrames) {
  Loop loop;
  loop.RunFor(0.5);
  loop.frameCost = 0.2;
  // The 0.2 s frame covers twelve intervals at 60 per second, which a pacer that caught up would
  // then run at once.
  loop.RunFor(0.01);  // one slow frame
  loop.frameCost = 0.002;
  loop.Reset();
  loop.RunFor(0.1);
  // 0.1 s holds six intervals; the bounds leave one frame either way.
  EXPECT_LE(loop.frames, 7) << "at most the display rate right after it";
  EXPECT_GE(loop.frames, 5);
}

TEST(FramePacerTest, AVsyncThatWaitsIsTrustedAndOneThatDoesNotIsReplacedBySleeps) {
  Loop honest;
  honest.pacer.SetVsync(true);
  honest.presentWaits = true;
  honest.RunFor(2);
  EXPECT_TRUE(honest.pacer.VsyncWaits());
  EXPECT_EQ(honest.sleeps, 0) << "presenting does the waiting";
  EXPECT_NEAR(honest.frames, 120, 2);

  Loop liar;  // takes the vsync flag, returns at once
  liar.pacer.SetVsync(true);
  liar.RunFor(2);
  EXPECT_FALSE(liar.pacer.VsyncWaits());
  // Two seconds at 60 give 120 frames, plus the frames spent on finding out that the present does
  // not wait.
  EXPECT_LT(liar.frames, 120 + static_cast<int>(FramePacer::VsyncProbeFrames) + 2)
      << "only the probe runs unpaced, then the sleep cap holds";
  liar.Reset();
  liar.RunFor(1);
  EXPECT_NEAR(liar.frames, 60, 2);
}

TEST(FramePacerTest, FramesThatShowNothingNewKeepTheRateBySleepingWhereVsyncWouldHaveWaited) {
  for (bool vsync : {true, false}) {
    SCOPED_TRACE(vsync ? "vsync that waits" : "no vsync");
    Loop loop;
    loop.pacer.SetVsync(vsync);
    loop.presentWaits = vsync;
    // Lets the pacer settle on its view of vsync before the picture stops changing.
    loop.RunFor(1);
    loop.pictureUnchanged = true;
    loop.Reset();
    loop.RunFor(1);
    EXPECT_NEAR(loop.frames, 60, 2) << "no frames back to back";
    EXPECT_EQ(loop.presents, 0);
    // With no present to wait in, nearly every frame needs its own sleep.
    EXPECT_GE(loop.sleeps, loop.frames - 1);
    loop.pictureUnchanged = false;
    loop.Reset();
    loop.RunFor(1);
    EXPECT_NEAR(loop.frames, 60, 2);
    EXPECT_EQ(loop.pacer.VsyncWaits(), vsync) << "frames that showed nothing did not fool the vsync probe";
    if (vsync) {
      EXPECT_LE(loop.sleeps, 1) << "presenting does the waiting again";
    }
  }
}

TEST(FramePacerTest, QuietAndHiddenWindowsDrawOnlyWhenNeededOrAtALowRate) {
  Loop loop;
  loop.RunFor(0.5);
  loop.pacer.SetActivity(FramePacer::Activity::Quiet);
  loop.Reset();
  loop.RunFor(5);
  EXPECT_NEAR(loop.frames, 5 * FramePacer::QuietRate, 1);
  EXPECT_EQ(loop.sleeps, 0) << "quiet frames wait on events, so input wakes the loop";

  // The clock is not advanced through these four calls, so only the request can turn the wait into
  // a frame.
  const FramePacer::Plan waiting = loop.pacer.Next(loop.now);
  EXPECT_EQ(waiting.kind, Kind::WaitForEvents);
  loop.pacer.RequestRedraw();  // an expose, a resize, a click on the resume button
  const FramePacer::Plan redraw = loop.pacer.Next(loop.now);
  EXPECT_EQ(redraw.kind, Kind::RunFrame);
  EXPECT_TRUE(redraw.present);
  loop.pacer.FrameDone();
  EXPECT_EQ(loop.pacer.Next(loop.now).kind, Kind::WaitForEvents) << "one redraw per request";

  loop.pacer.SetActivity(FramePacer::Activity::Hidden);
  loop.Reset();
  loop.RunFor(5);
  EXPECT_NEAR(loop.frames, 5 * FramePacer::QuietRate, 1) << "the game still steps, slowly";
  EXPECT_EQ(loop.presents, 0) << "a minimised window draws nothing";

  loop.pacer.SetActivity(FramePacer::Activity::Running);
  // Only 1 ms later, far less than a frame interval: the change of activity itself makes the frame
  // due.
  EXPECT_EQ(loop.pacer.Next(loop.now + 0.001).kind, Kind::RunFrame) << "running again at once";
}

TEST(FramePacerTest, WhileRunningEventsDoNotAddFrames) {
  Loop loop;
  loop.RunFor(0.5);
  loop.Reset();
  const double end = loop.now + 1;
  while (loop.now < end) {
    // Requests come every few milliseconds, so the count would rise well above 60 if each one
    // brought a frame forward.
    loop.pacer.RequestRedraw();  // a stream of pointer motion
    loop.RunFor(0.004);
  }
  EXPECT_NEAR(loop.frames, 60, 2);
}

TEST(FramePacerTest, UnpacedRunsFramesBackToBack) {
  Loop loop;
  loop.pacer.SetUnpaced(true);
  loop.RunFor(1);
  // 1 s divided by 0.002 s per frame, with nothing in between.
  EXPECT_EQ(loop.frames, 500);
  EXPECT_EQ(loop.sleeps + loop.waits, 0);
}

}  // namespace
