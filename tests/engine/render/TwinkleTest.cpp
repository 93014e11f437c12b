/*
 * Runs glinting objects frame by frame in a test engine and watches the alpha of their shape and
 * the scale of their transform. Both are expected to follow one wave, Level, which runs between 0
 * and 1. Sixty frames make one second, which is one period with the fixture's settings and half a
 * period under reduced motion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Twinkle.h"
#include "support/TestEngine.h"

namespace {

class TwinkleTest : public ::testing::Test {
 protected:
  engine::Twinkle* Glint(const char* name, engine::Vector3 at) {
    engine::GameObject* o = engine_.World().CreateObject(name);
    // The object stays inactive until its position, colour and settings are in place, so the
    // component becomes active with its final values and not with defaults.
    o->SetActive(false);
    o->GetTransform().SetPosition(at);
    auto* shape = o->AddComponent<engine::ShapeRenderer>();
    shape->color = {1, 1, 1, 0.5f};
    auto* t = o->AddComponent<engine::Twinkle>();
    t->period = 1;
    t->minAlpha = 0.2f;
    t->maxAlpha = 1;
    t->minScale = 0.5f;
    t->maxScale = 1.5f;
    o->SetActive(true);
    return t;
  }
  static float Alpha(const engine::Twinkle* t) {
    return t->GetGameObject().GetComponent<engine::ShapeRenderer>()->color.a;
  }
  static float Scale(const engine::Twinkle* t) { return t->GetTransform().LocalScale().x; }

  testing_support::TestEngine engine_;
};

TEST_F(TwinkleTest, SwingsAlphaAndScaleBetweenTheirBoundsOncePerPeriod) {
  engine::Twinkle* t = Glint("Glint", {0.3f, 7, 0});
  // The starting values lie at or beyond the opposite ends of the ranges, so the samples replace
  // them as soon as the wave moves.
  float lowAlpha = 1, highAlpha = 0, lowScale = 9, highScale = 0;
  for (int i = 0; i < 60; ++i) {
    engine_.Frames(1);
    // The alpha and the scale follow one wave.
    EXPECT_NEAR(Alpha(t), 0.5f * (0.2f + 0.8f * t->Level()), 1e-5);
    EXPECT_NEAR(Scale(t), 0.5f + t->Level(), 1e-5);
    lowAlpha = std::min(lowAlpha, Alpha(t));
    highAlpha = std::max(highAlpha, Alpha(t));
    lowScale = std::min(lowScale, Scale(t));
    highScale = std::max(highScale, Scale(t));
  }
  EXPECT_NEAR(lowAlpha, 0.1f, 0.01f) << "the template alpha 0.5 times minAlpha";
  EXPECT_NEAR(highAlpha, 0.5f, 0.01f);
  // Sixty samples may step over the exact turning points, so the extremes get a wider tolerance
  // than the formula above.
  EXPECT_NEAR(lowScale, 0.5f, 0.02f);
  EXPECT_NEAR(highScale, 1.5f, 0.02f);
  const float level = t->Level();
  engine_.Frames(60);
  EXPECT_NEAR(t->Level(), level, 1e-3) << "a period later it is where it was";
}

TEST_F(TwinkleTest, CopiesPlacedApartAreOutOfStep) {
  const engine::Twinkle* a = Glint("A", {-1.2f, 30, 0});
  const engine::Twinkle* b = Glint("B", {0.8f, 33.5f, 0});
  engine_.Frames(1);
  // Both run for the same single frame with equal settings, so the gap comes from where each wave
  // starts and not from its speed.
  EXPECT_GT(std::abs(a->Level() - b->Level()), 0.05f);
}

TEST_F(TwinkleTest, ReducedMotionHoldsTheScaleAndSlowsTheWave) {
  engine::Twinkle* t = Glint("Glint", {0.3f, 7, 0});
  engine_->GetDisplay().SetReducedMotion(true);
  float lowAlpha = 1, highAlpha = 0;
  for (int i = 0; i < 60; ++i) {
    engine_.Frames(1);
    // The scale rests at 1, the middle of its bounds 0.5 and 1.5.
    EXPECT_NEAR(Scale(t), 1, 1e-6);
    lowAlpha = std::min(lowAlpha, Alpha(t));
    highAlpha = std::max(highAlpha, Alpha(t));
  }
  // Half a period may show only one end of the wave, so the required swing is far below the full
  // 0.4.
  EXPECT_GT(highAlpha - lowAlpha, 0.05f) << "it still glitters";
  // At half the pace a second is half a period: the wave stands at its mirror, and a second more
  // brings it back.
  const float level = t->Level();
  engine_.Frames(60);
  EXPECT_NEAR(t->Level(), 1 - level, 1e-3);
  engine_.Frames(60);
  EXPECT_NEAR(t->Level(), level, 1e-3);
}

TEST_F(TwinkleTest, AnAlphaOnlyGlitterNeverMovesItsTransform) {
  // Every moved transform sends the physics back over its colliders; a coin's glint must not.
  engine::Twinkle* t = Glint("Glint", {0.3f, 7, 0});
  t->minScale = t->maxScale = 1;
  // The version is compared for equality at the end, so a single frame that counts as a move fails
  // the test, even if it leaves the scale at 1.
  const std::uint64_t version = t->GetTransform().Version();
  float low = 1, high = 0;
  for (int i = 0; i < 60; ++i) {
    engine_.Frames(1);
    low = std::min(low, Alpha(t));
    high = std::max(high, Alpha(t));
  }
  EXPECT_EQ(t->GetTransform().Version(), version);
  EXPECT_GT(high - low, 0.3f) << "while it still glitters";
}

}  // namespace
