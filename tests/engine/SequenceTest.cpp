/*
 * Checks when coroutine sequences start, resume and end, measured in frame numbers. A Stepper
 * records the frame count at its start and after each wait, so the size of marks tells how far a
 * sequence came and the differences tell how long it waited.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestEngine.h"

namespace {

// Counts the steps of one sequence: marks when it starts, after each wait, and when it ends.
class Stepper : public engine::Component {
  UPDRAFT_COMPONENT(Stepper)
 public:
  std::vector<std::uint64_t> marks;  // frame numbers
  float wait = 0.05f;
  int waits = 1;

  // A coroutine whose body does not run on the call itself: StartSequence runs it up to the first
  // wait. A full run leaves waits + 1 marks.
  engine::Sequence Run() {
    marks.push_back(engine::Time::FrameCount());
    for (int i = 0; i < waits; ++i) {
      co_await engine::WaitForSeconds(wait);
      marks.push_back(engine::Time::FrameCount());
    }
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  Stepper* Make() { return engine_.World().CreateObject("S")->AddComponent<Stepper>(); }
  testing_support::TestEngine engine_;
};

TEST_F(SequenceTest, RunsAtOnceUpToItsFirstWait) {
  engine_.Frames(1);
  Stepper* s = Make();
  s->StartSequence(s->Run());
  EXPECT_EQ(s->marks, (std::vector<std::uint64_t>{1}));
}

TEST_F(SequenceTest, WaitEndsAtTheFirstFrameThatReachesItsLength) {
  struct Case {
    float wait;
    int fps;
    std::uint64_t framesLater;
  };
  // The wait times the frame rate, rounded up to whole frames: 0.05 x 60 = 3, but 0.02 x 60 = 1.2
  // needs 2. Float frame times may add up to a hair less than the wait, and that must not cost an
  // extra frame.
  for (const Case c : {Case{0.05f, 60, 3}, Case{0.5f, 60, 30}, Case{0.02f, 60, 2}, Case{0.1f, 30, 3}, Case{1.0f, 60, 60}}) {
    testing_support::TestEngine e;
    e.Frames(1, 1.0f / c.fps);
    Stepper* s = e.World().CreateObject("S")->AddComponent<Stepper>();
    s->wait = c.wait;
    s->StartSequence(s->Run());
    e.Frames(200, 1.0f / c.fps);
    ASSERT_EQ(s->marks.size(), 2u);
    EXPECT_EQ(s->marks[1] - s->marks[0], c.framesLater) << "wait " << c.wait << " at " << c.fps << " fps";
  }
}

TEST_F(SequenceTest, StandsStillWhilePaused) {
  Stepper* s = Make();
  engine_.Frames(1);
  s->StartSequence(s->Run());
  engine_.Frames(1);
  engine::Time::SetTimeScale(0);
  engine_.Frames(100);
  EXPECT_EQ(s->marks.size(), 1u);
  engine::Time::SetTimeScale(1);
  engine_.Frames(2);
  EXPECT_EQ(s->marks.size(), 2u) << "two more frames complete the three";
}

TEST_F(SequenceTest, EndsForGoodWhenItsObjectIsSwitchedOff) {
  Stepper* s = Make();
  s->waits = 3;
  s->StartSequence(s->Run());
  engine_.Frames(3);
  ASSERT_EQ(s->marks.size(), 2u);
  // Off and on again with no frame between: the switch itself must end the sequence. Its two
  // remaining waits need about 6 frames, so 30 would show any resumption.
  s->GetGameObject().SetActive(false);
  s->GetGameObject().SetActive(true);
  engine_.Frames(30);
  EXPECT_EQ(s->marks.size(), 2u);
  EXPECT_EQ(engine_.World().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, EndsWithItsDestroyedObjectAndCanBeCancelled) {
  Stepper* a = Make();
  Stepper* b = Make();
  a->StartSequence(a->Run());
  const std::uint64_t handle = b->StartSequence(b->Run());
  b->StopSequence(handle);
  engine::Destroy(&a->GetGameObject());
  // Long enough for the three-frame wait to end, so b's single mark proves the cancelling worked.
  engine_.Frames(10);
  EXPECT_EQ(b->marks.size(), 1u);
  EXPECT_EQ(engine_.World().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, AnInactiveObjectStartsNothing) {
  Stepper* s = Make();
  s->GetGameObject().SetActive(false);
  // 0 is the handle of a sequence that was not started. The body has not run either, not even up
  // to its first wait.
  EXPECT_EQ(s->StartSequence(s->Run()), 0u);
  EXPECT_TRUE(s->marks.empty());
}

}  // namespace
