/*
 * Steps a two-spark burst through engine frames and compares each spark's local position, scale
 * and alpha with values worked out by formula. The fixture hangs the sparks and the burst on an
 * inactive root and activates it last, so each test begins at time zero of a run. The half-second
 * duration is 30 frames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Burst.h"
#include "engine/render/ShapeRenderer.h"
#include "support/TestEngine.h"

namespace {

// A burst of two sparks whose template places them 1 unit right and 2 units up of the centre.
class BurstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = engine_.World().CreateObject("Sparks");
    // Inactive until the sparks and the burst's fields are in place, so that the activation at the
    // end of the set-up starts from complete data.
    root_->SetActive(false);
    root_->GetTransform().SetPosition({5, 10, 0});
    for (engine::Vector3 at : {engine::Vector3{1, 0, 0}, engine::Vector3{0, 2, 0}}) {
      engine::GameObject* spark = engine_.World().CreateObject("Spark");
      spark->SetParent(root_);
      spark->GetTransform().SetLocalPosition(at);
      auto* shape = spark->AddComponent<engine::ShapeRenderer>();
      shape->color = {1, 1, 1, 0.5f};
      sparks_.push_back(spark);
      shapes_.push_back(shape);
    }
    burst_ = root_->AddComponent<engine::Burst>();
    burst_->duration = 0.5f;
    burst_->fall = 0.4f;
    burst_->endScale = 0.5f;
    burst_->hold = 0.5f;
    root_->SetActive(true);
  }
  // Local to the root, so the root's own position of (5, 10) does not enter the expected values.
  engine::Vector3 At(int i) const { return sparks_[i]->GetTransform().LocalPosition(); }

  testing_support::TestEngine engine_;
  engine::GameObject* root_ = nullptr;
  engine::Burst* burst_ = nullptr;
  std::vector<engine::GameObject*> sparks_;
  std::vector<engine::ShapeRenderer*> shapes_;
};

TEST_F(BurstTest, SparksFlyFromTheCentreToTheirPlacesSinkingShrinkingAndFading) {
  // Frame 24 is t = 0.8: out = 1 - 0.2² = 0.96, drop = 0.4 × 0.64 = 0.256, scale = 1 - 0.5 × 0.8 =
  // 0.6, and alpha has 0.2 of the last 0.5 left, so 0.4 of the template's.
  struct Case {
    int frames;
    float out;    // share of the way out: 1 - (1 - t)²
    float drop;   // fall × t²
    float scale;  // 1 + (endScale - 1) × t
    float alpha;  // template 0.5, full for the first half of the time, then fading to none
  } cases[] = {
      {0, 0, 0, 1, 0.5f},     {15, 0.75f, 0.1f, 0.75f, 0.5f}, {24, 0.96f, 0.256f, 0.6f, 0.5f * 0.4f},
      {30, 1, 0.4f, 0.5f, 0}, {60, 1, 0.4f, 0.5f, 0},  // over: hidden until the next activation
  };
  int done = 0;
  for (const Case& c : cases) {
    // Case frames count from the activation, so only the difference is stepped: 0, 15, 9, 6, then
    // 30.
    engine_.Frames(c.frames - done);
    done = c.frames;
    EXPECT_NEAR(At(0).x, c.out, 1e-3) << c.frames << " frames";
    EXPECT_NEAR(At(0).y, -c.drop, 1e-3) << c.frames << " frames";
    EXPECT_NEAR(At(1).y, 2 * c.out - c.drop, 1e-3) << c.frames << " frames";
    EXPECT_NEAR(At(1).x, 0, 1e-6);
    EXPECT_NEAR(sparks_[1]->GetTransform().LocalScale().x, c.scale, 1e-3) << c.frames << " frames";
    for (const auto* s : shapes_) EXPECT_NEAR(s->color.a, c.alpha, 1e-3) << c.frames << " frames";
  }
}

TEST_F(BurstTest, EachActivationThrowsThemAgainFromTheCentre) {
  // Ten frames past the end, so the restart has to undo a finished run: sparks at their places,
  // shrunk and with no alpha.
  engine_.Frames(40);
  root_->SetActive(false);
  root_->GetTransform().SetPosition({-3, 50, 0});
  root_->SetActive(true);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(At(i).x, 0, 1e-6);
    EXPECT_NEAR(At(i).y, 0, 1e-6);
    EXPECT_NEAR(shapes_[i]->color.a, 0.5f, 1e-6);
    EXPECT_NEAR(sparks_[i]->GetTransform().LocalScale().x, 1, 1e-6);
  }
  EXPECT_NEAR(sparks_[1]->GetTransform().Position().x, -3, 1e-5) << "thrown from where the copy is now";
  engine_.Frames(30);
  EXPECT_NEAR(At(1).y, 2 - 0.4f, 1e-3) << "and to the same places as before";
}

}  // namespace
