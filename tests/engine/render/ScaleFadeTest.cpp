#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ScaleFade.h"
#include "engine/render/ShapeRenderer.h"
#include "support/TestEngine.h"

namespace {

// A ring of template scale 2 and template alpha 0.8 that grows from 0.5 to 2 times that and fades
// out over half a second.
class ScaleFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ring_ = engine_.World().CreateObject("Ring");
    ring_->GetTransform().SetLocalScale({2, 2, 1});
    shape_ = ring_->AddComponent<engine::ShapeRenderer>();
    shape_->color = {1, 1, 1, 0.8f};
    fade_ = ring_->AddComponent<engine::ScaleFade>();
    fade_->duration = 0.5f;
    fade_->startScale = 0.5f;
    fade_->endScale = 2;
    fade_->calmEndScale = 0.75f;
    Restart();
  }
  void Restart() {
    ring_->SetActive(false);
    ring_->SetActive(true);
  }
  float Scale() const { return ring_->GetTransform().LocalScale().x; }
  float Alpha() const { return shape_->color.a; }

  testing_support::TestEngine engine_;
  engine::GameObject* ring_ = nullptr;
  engine::ShapeRenderer* shape_ = nullptr;
  engine::ScaleFade* fade_ = nullptr;
};

TEST_F(ScaleFadeTest, GrowsFastThenSlowlyAndFadesOverItsDuration) {
  struct Case {
    int frames;   // at 60 frames per second since the activation
    float scale;  // template scale 2 times startScale + (endScale - startScale) × ease-out
    float alpha;  // template alpha 0.8 times the linear fade
  } cases[] = {
      {0, 2 * 0.5f, 0.8f},
      {15, 2 * (0.5f + 1.5f * 0.875f), 0.4f},  // half the time: seven eighths of the growth
      {30, 2 * 2.0f, 0},
      {90, 2 * 2.0f, 0},  // it holds the end state; the timed switch-off takes it away
  };
  int done = 0;
  for (const Case& c : cases) {
    engine_.Frames(c.frames - done);
    done = c.frames;
    EXPECT_NEAR(Scale(), c.scale, 1e-3) << c.frames << " frames";
    EXPECT_NEAR(Alpha(), c.alpha, 1e-3) << c.frames << " frames";
    EXPECT_NEAR(ring_->GetTransform().LocalScale().y, c.scale, 1e-3) << "it grows evenly";
  }
}

TEST_F(ScaleFadeTest, OnceOverItLeavesItsTransformAlone) {
  engine_.Frames(31);
  const std::uint64_t version = ring_->GetTransform().Version();
  engine_.Frames(30);
  EXPECT_EQ(ring_->GetTransform().Version(), version) << "a moved transform costs the physics a look at every collider";
}

TEST_F(ScaleFadeTest, EachActivationFromThePoolPlaysItAgain) {
  engine_.Frames(45);
  ASSERT_NEAR(Alpha(), 0, 1e-6);
  Restart();
  EXPECT_NEAR(Scale(), 1, 1e-6) << "back at the start before its first frame is drawn";
  EXPECT_NEAR(Alpha(), 0.8f, 1e-6);
  engine_.Frames(15);
  EXPECT_NEAR(Alpha(), 0.4f, 1e-3) << "the clock restarted too";
}

TEST_F(ScaleFadeTest, HiddenDuringItsDelayThenPlaysInFull) {
  fade_->delay = 0.25f;
  Restart();
  engine_.Frames(14);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_NEAR(Scale(), 1, 1e-6);
  engine_.Frames(1 + 15);
  EXPECT_NEAR(Alpha(), 0.4f, 1e-3);
}

TEST_F(ScaleFadeTest, PausedTimeHoldsIt) {
  engine_.Frames(15);
  const float scale = Scale(), alpha = Alpha();
  engine::Time::SetTimeScale(0);
  engine_.Frames(60);
  engine::Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(Scale(), scale);
  EXPECT_FLOAT_EQ(Alpha(), alpha);
}

TEST_F(ScaleFadeTest, ReducedMotionEndsAtTheCalmScaleAndStillFades) {
  engine_->GetDisplay().SetReducedMotion(true);
  Restart();
  engine_.Frames(30);
  EXPECT_NEAR(Scale(), 2 * 0.75f, 1e-3) << "a wave that barely spreads";
  EXPECT_NEAR(Alpha(), 0, 1e-3);

  fade_->calmEndScale = -1;  // none set: the same growth as without the setting
  Restart();
  engine_.Frames(30);
  EXPECT_NEAR(Scale(), 2 * 2.0f, 1e-3);
}

TEST_F(ScaleFadeTest, NoDurationJumpsToTheEnd) {
  fade_->duration = 0;
  Restart();
  engine_.Frames(1);
  EXPECT_NEAR(Scale(), 4, 1e-6);
  EXPECT_NEAR(Alpha(), 0, 1e-6);
}

}  // namespace
