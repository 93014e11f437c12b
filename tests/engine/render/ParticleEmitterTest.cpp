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
    emitter_->area = {6, 8};
    emitter_->rate = 8;
    emitter_->startSpeed = 2;
  }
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
    EXPECT_NEAR(drop, 0.2f, 0.09f);
    ++fell;
  }
  EXPECT_GT(fell, 15);

  emitter_->startSpeed = 0;
  engine_.Frames(6);
  const Particles still = Now();
  for (std::size_t i = 0; i < still.size(); ++i) EXPECT_FLOAT_EQ(still[i].position.y, after[i].position.y);
}

TEST_F(ParticleEmitterTest, NoRateOrNoFieldMeansNoParticles) {
  struct Case {
    float rate;
    engine::Vector2 area;
  } cases[] = {{0, {6, 8}}, {-3, {6, 8}}, {8, {0, 8}}, {8, {6, 0}}};
  for (const Case& c : cases) {
    emitter_->rate = c.rate;
    emitter_->area = c.area;
    EXPECT_TRUE(Now().empty()) << c.rate << " " << c.area.x << "x" << c.area.y;
  }
  emitter_->rate = 1000;
  emitter_->area = {6, 8};
  EXPECT_EQ(Now().size(), static_cast<std::size_t>(engine::ParticleEmitter::kMaxParticles));
}

}  // namespace
