/*
 * Reads the particle list of an emitter at chosen moments and checks its count, bounds and
 * movement. The fixture sets up one field; a test steps the engine or changes the emitter's
 * fields, then takes a new snapshot and compares it with an earlier one by index. That comparison
 * relies on a particle keeping its place in the list from one snapshot to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleEmitter.h"
#include "support/TestEngine.h"

namespace {

using Particles = std::vector<engine::ParticleEmitter::Particle>;

class ParticleEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* o = engine_.World().CreateObject("Stars");
    o->GetTransform().SetPosition({10, -4, 0});
    emitter_ = o->AddComponent<engine::ParticleEmitter>();
    // Centred on the emitter at (10, -4), a 6 by 8 area spans x from 7 to 13 and y from -8 to 0,
    // the bounds tested below.
    emitter_->area = {6, 8};
    emitter_->rate = 8;
    emitter_->startSpeed = 2;
  }
  // Fills a new vector on each call, so earlier snapshots stay untouched for comparison.
  Particles Now() const {
    Particles p;
    emitter_->Particles(p);
    return p;
  }

  testing_support::TestEngine engine_;
  engine::ParticleEmitter* emitter_ = nullptr;
};

TEST_F(ParticleEmitterTest, ParticlesStayInTheFieldAroundTheEmitter) {
  engine_.Frames(37);
  const Particles p = Now();
  // At a rate of 8 this means a lifetime of 2.5 seconds.
  ASSERT_EQ(p.size(), 20u) << "the rate times a particle's lifetime";
  for (const auto& s : p) {
    EXPECT_GE(s.position.x, 7);
    EXPECT_LE(s.position.x, 13);
    EXPECT_GE(s.position.y, -8);
    EXPECT_LE(s.position.y, 0);
    EXPECT_GE(s.brightness, 0);
    EXPECT_LE(s.brightness, 1);
  }
}

TEST_F(ParticleEmitterTest, ParticlesFallAtAboutTheStartSpeedAndStandStillAtNone) {
  const Particles before = Now();
  engine_.Frames(6);  // a tenth of a second: 0.2 units at the start speed
  const Particles after = Now();
  ASSERT_EQ(before.size(), after.size());
  int fell = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_FLOAT_EQ(before[i].position.x, after[i].position.x) << "stars fall straight down";
    const float drop = before[i].position.y - after[i].position.y;
    if (drop < 0) continue;  // wrapped round to the top of the field
    // The tolerance leaves room for stars that fall somewhat faster or slower than the start
    // speed.
    EXPECT_NEAR(drop, 0.2f, 0.09f);
    ++fell;
  }
  // Guards against a loop that skipped nearly everything: at least 16 of the 20 must have been
  // measured, leaving room for a few that wrapped.
  EXPECT_GT(fell, 15);

  // Stopping must freeze the stars where they are, so the new snapshot is compared with the last
  // one and not with the start.
  emitter_->startSpeed = 0;
  engine_.Frames(6);
  const Particles still = Now();
  for (std::size_t i = 0; i < still.size(); ++i) EXPECT_FLOAT_EQ(still[i].position.y, after[i].position.y);
}

TEST_F(ParticleEmitterTest, NoRateOrNoFieldMeansNoParticles) {
  struct Case {
    // A zero rate, a negative rate, a field without width and one without height.
    float rate;
    engine::Vector2 area;
  } cases[] = {{0, {6, 8}}, {-3, {6, 8}}, {8, {0, 8}}, {8, {6, 0}}};
  for (const Case& c : cases) {
    emitter_->rate = c.rate;
    emitter_->area = c.area;
    EXPECT_TRUE(Now().empty()) << c.rate << " " << c.area.x << "x" << c.area.y;
  }
  // With the 2.5 second lifetime this rate asks for 2500 particles, so the count is held at the
  // cap.
  emitter_->rate = 1000;
  emitter_->area = {6, 8};
  EXPECT_EQ(Now().size(), static_cast<std::size_t>(engine::ParticleEmitter::kMaxParticles));
}

TEST_F(ParticleEmitterTest, ARepeatingFieldFollowsTheViewUpTheWorld) {
  Particles fixed;
  emitter_->Particles(fixed, 100);
  ASSERT_EQ(fixed.size(), 20u);
  for (const auto& s : fixed) EXPECT_LE(s.position.y, 0) << "a field that does not repeat stays where it is";

  emitter_->repeat = true;
  Particles around;
  emitter_->Particles(around, 100);
  ASSERT_EQ(around.size(), 60u) << "the copies above, at and below the view";
  int inView = 0;
  for (const auto& s : around) {
    // The middle copy's centre lies within half a field, 4 units, of the view; the next copy is 8
    // further and its edge another 4, which makes 16.
    EXPECT_NEAR(s.position.y, 100, 16);
    inView += s.position.y > 95 && s.position.y < 105;
  }
  EXPECT_GT(inView, 15) << "the view ten units high is filled";
}

// Position, area and rate are equal, so the difference has to come from something that tells the
// two emitters apart.
TEST_F(ParticleEmitterTest, TwoStarFieldsPlaceTheirStarsApart) {
  engine::ParticleEmitter* other = engine_.World().CreateObject("OtherStars")->AddComponent<engine::ParticleEmitter>();
  other->area = emitter_->area;
  other->rate = emitter_->rate;
  other->GetTransform().SetPosition({10, -4, 0});
  Particles mine = Now(), theirs;
  other->Particles(theirs);
  ASSERT_EQ(mine.size(), theirs.size());
  int same = 0;
  for (std::size_t i = 0; i < mine.size(); ++i) same += mine[i].position.x == theirs[i].position.x;
  EXPECT_EQ(same, 0);
}

TEST_F(ParticleEmitterTest, ReducedMotionShowsHalfTheStarsFallingSlower) {
  const Particles full = Now();
  ASSERT_EQ(full.size(), 20u);
  engine_->GetDisplay().SetReducedMotion(true);
  const Particles before = Now();
  ASSERT_EQ(before.size(), 10u) << "half of them";
  // Index i means the same star in both lists, so the calm field keeps the first ten of the full
  // one.
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(before[i].position.x, full[i].position.x) << "the stars that stay are the same ones, in place";

  engine_.Frames(6);  // a tenth of a second: 0.2 units at the start speed, 0.07 at the calm pace
  const Particles after = Now();
  ASSERT_EQ(after.size(), before.size());
  int fell = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const float drop = before[i].position.y - after[i].position.y;
    if (drop < 0) continue;  // wrapped round to the top of the field
    EXPECT_NEAR(drop, 0.2f * engine::ParticleEmitter::kCalmPace, 0.04f);
    ++fell;
  }
  EXPECT_GT(fell, 7);

  engine_->GetDisplay().SetReducedMotion(false);
  // No frame is stepped after the setting changes, so the next read alone must bring the full
  // count back.
  EXPECT_EQ(Now().size(), 20u) << "the setting is read as it stands";
}

}  // namespace
