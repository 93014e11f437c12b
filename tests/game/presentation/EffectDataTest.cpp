/*
 * Boots the engine on the shipped screen data, loads the "Game" screen and judges its effects by
 * what they show over a counted number of frames. An effect is taken from its pool, placed and
 * switched on, then measured by tint alpha and by how far its shapes reach. The tests compare such
 * readings at different moments to prove spreading, fading, switching off and reuse. The star
 * layers are read through their emitter instead, once at full and once at reduced motion. Frame
 * counts stand for time at 60 frames a second, so 120 frames are two seconds.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Display.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShapeRenderer.h"
#include "game/craft/GliderZoneManager.h"
#include "game/craft/Ship.h"
#include "game/session/GameManager.h"
#include "game/world/ParticleFXManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/PowerUpManager.h"
#include "game/world/ShockWavePoolKing.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;

// The shipped game screen with its effect pools filled and the craft made.
class EffectDataTest : public world_testing::WorldTest {
 protected:
  // The data directory is read before the engine boots and the screen loads, and two frames run
  // before a test begins. The fatal checks matter because the test bodies use these instances
  // without testing them again: a failed one here keeps the body from running.
  void SetUp() override {
    library_.LoadDirectory(UPDRAFT_DATA_DIR);
    Boot();
    Engine().LoadNow("Game");
    Frames(2);
    ASSERT_TRUE(game::ShockWavePoolKing::Instance && game::ParticleFXManager::Instance &&
                game::ParticleManager::Instance);
    ASSERT_TRUE(game::Ship::Instance && game::GliderZoneManager::Instance);
  }

  static std::vector<engine::ShapeRenderer*> Shapes(GameObject& o) {
    std::vector<engine::ShapeRenderer*> out;
    o.GetComponentsInChildren<engine::ShapeRenderer>(out, true);
    return out;
  }
  // The strongest tint alpha among the effect's shapes that are drawn.
  static float Brightest(GameObject& o) {
    // Starting at 0 makes an effect with no drawn shape count as fully transparent, so the
    // brightness checks fail on it instead of passing by accident.
    float a = 0;
    for (const auto* s : Shapes(o))
      if (s->IsActiveAndEnabled()) a = std::max(a, s->color.a);
    return a;
  }
  // How far from the effect's centre its drawn shapes reach, in world units.
  static float Reach(GameObject& o) {
    // Distances are taken in the x-y plane from the object's own position, so moving a copy
    // elsewhere does not change its reach. Without shapes the result is 0.
    float reach = 0;
    std::vector<engine::Vector2> outline;
    const engine::Vector3 c = o.GetTransform().Position();
    for (const auto* s : Shapes(o)) {
      s->WorldOutline(outline);
      for (engine::Vector2 p : outline) reach = std::max(reach, std::hypot(p.x - c.x, p.y - c.y));
    }
    return reach;
  }
  // A null copy is passed through so that the caller's own check reports the empty pool. The
  // position is set before activation, so whatever activation triggers already finds the copy in
  // its final place.
  static GameObject* Show(GameObject* copy, engine::Vector3 at) {
    if (!copy) return nullptr;
    copy->GetTransform().SetPosition(at);
    copy->SetActive(true);
    return copy;
  }
};

// A function is stored instead of an object because the table is built before the pools exist; the
// instance is looked up when the test calls it.
struct PooledEffect {
  const char* name;
  std::function<GameObject*()> handOut;
};

const PooledEffect kEffects[] = {
    {"shock wave", [] { return game::ShockWavePoolKing::Instance->GetShockWave(); }},
    {"booster pickup", [] { return game::ShockWavePoolKing::Instance->GetGliderBoostFX(); }},
    {"gold collected", [] { return game::ParticleFXManager::Instance->GetGoldFx(); }},
    {"missile explosion", [] { return game::ParticleFXManager::Instance->GetExplosion(); }},
    {"crash burst", [] { return game::ParticleManager::Instance->GetParticle(); }},
    {"pickup sparkle", [] { return game::ParticleManager::Instance->GetGoldParticle(); }},
};

// Takes two turns with the same copy: the first proves the course from bright to off, the second
// that nothing of the first turn is left over.
TEST_F(EffectDataTest, EveryPooledEffectPlaysFadesOutAndSwitchesItselfOff) {
  for (const PooledEffect& e : kEffects) {
    SCOPED_TRACE(e.name);
    GameObject* copy = Show(e.handOut(), {0.5f, 40, 0});
    ASSERT_NE(copy, nullptr);
    Frames(1);
    EXPECT_GT(Brightest(*copy), 0.5f) << "it shows at once";
    // This reading after one frame is the yardstick for both turns. With a reach of 1.0 here, the
    // copy must be past 1.3 six frames later, while the reused copy must again be below 1.2.
    const float early = Reach(*copy);
    Frames(6);
    EXPECT_GT(Reach(*copy), early * 1.3f) << "it spreads out";

    // The value is refreshed just while the copy is active, so in the end it holds the alpha of
    // the last frame seen. Starting at 1 makes a copy that was already off at the first look fail
    // the fade check.
    float lastAlpha = 1;
    const int frames = FramesUntil(
        [&] {
          if (!copy->ActiveSelf()) return true;
          lastAlpha = Brightest(*copy);
          return false;
        },
        120);
    ASSERT_GT(frames, 0) << "switched itself off within two seconds";
    EXPECT_LT(lastAlpha, 0.05f) << "faded out before it went, never cut off while bright";

    // Getting the same pointer back shows that the pool reuses a copy once it is inactive, without
    // anyone returning it by hand.
    GameObject* again = Show(e.handOut(), {-1, 60, 0});
    ASSERT_EQ(again, copy) << "the copy went back to its pool";
    Frames(1);
    EXPECT_GT(Brightest(*again), 0.5f) << "a reused copy plays again";
    EXPECT_LT(Reach(*again), early * 1.2f) << "from the start";
    Frames(120);
    EXPECT_FALSE(again->ActiveSelf());
  }
}

TEST_F(EffectDataTest, TheShockWaveSpreadsUnlessThePlayerAskedForCalmerMotion) {
  struct Case {
    bool reduced;
    float leastGrowth, mostGrowth;  // its reach after a quarter of a second over its reach at once
  } cases[] = {{false, 3, 10}, {true, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reduced ? "reduced motion" : "full motion");
    // Set before the wave is handed out, so the whole play runs under one setting.
    Engine().GetDisplay().SetReducedMotion(c.reduced);
    GameObject* wave = Show(game::ShockWavePoolKing::Instance->GetShockWave(), {0, 20, 0});
    ASSERT_NE(wave, nullptr);
    // Read right after activation with no frame in between. If this is 1.0, the reach 15 frames
    // later must lie between 3 and 10 at full motion, and between 1 and 2 at reduced motion.
    const float start = Reach(*wave);
    Frames(15);
    EXPECT_GE(Reach(*wave), start * c.leastGrowth);
    EXPECT_LE(Reach(*wave), start * c.mostGrowth);
    EXPECT_GT(Brightest(*wave), 0.1f) << "still fading";
    Frames(60);
    EXPECT_FALSE(wave->ActiveSelf());
  }
}

// Goes the whole way from pickup to expiry: the booster is laid on the craft, the zone starts, one
// glow appears, and both end together.
TEST_F(EffectDataTest, TheZoneGlowRidesWithTheCraftForTheZoneAndGoesWithIt) {
  game::Ship* ship = game::Ship::Instance.Get();
  game::GliderZoneManager* zone = game::GliderZoneManager::Instance.Get();
  game::GameManager::Instance->hasGameStarted = true;
  GameObject* booster = game::PowerUpManager::Instance->GetPowerUp();
  ASSERT_NE(booster, nullptr);
  Show(booster, ship->GetTransform().Position());

  const int picked = FramesUntil([&] { return zone->gliderZoneEnabled; }, 10);
  ASSERT_GT(picked, 0) << "the craft took the booster";
  std::vector<GameObject*> glows;
  for (const auto& ref : game::ShockWavePoolKing::Instance->gliderFXList)
    if (ref->ActiveSelf()) glows.push_back(ref.Get());
  ASSERT_EQ(glows.size(), 1u);
  GameObject* glow = glows.front();
  EXPECT_GT(Brightest(*glow), 0.5f);

  // Taken before the craft is moved, so the distance travelled counts from the place of the
  // pickup.
  const engine::Vector3 start = glow->GetTransform().Position();
  float travelled = 0;  // the glow's furthest from where it was handed out
  const int left = FramesUntil(
      [&] {
        if (!glow->ActiveSelf()) return true;
        const engine::Vector3 d = glow->GetTransform().Position() - ship->GetTransform().Position();
        // Compared before the craft is pushed on below, so the glow has had a frame to catch up
        // with the previous push. Swapping the two steps would measure the push itself.
        EXPECT_NEAR(std::hypot(d.x, d.y), 0, 1e-4) << "on the craft";
        travelled = std::max(travelled, std::hypot(glow->GetTransform().Position().x - start.x,
                                                   glow->GetTransform().Position().y - start.y));
        ship->GetTransform().Translate({0.004f, 0.05f, 0});  // wherever it goes
        return false;
      },
      60 * 8);
  ASSERT_GT(left, 0);
  EXPECT_GT(travelled, 0.5f) << "it went along with the craft";
  EXPECT_FALSE(zone->gliderZoneEnabled) << "the glow ends with the zone";
  // Turns frames into seconds: 300 frames would be 5 s. The tolerance of 0.1 s allows about six
  // frames either way.
  EXPECT_NEAR(left * (1.0f / 60), zone->coolDownTime, 0.1f);
}

// No booster was taken, so no zone is running; the glow has to notice this by itself on its first
// frame.
TEST_F(EffectDataTest, AZoneGlowShownWithoutAZoneGoesAtOnce) {
  GameObject* glow = Show(game::ShockWavePoolKing::Instance->GetGliderFX(), {0, 0, 0});
  ASSERT_NE(glow, nullptr);
  Frames(1);
  EXPECT_FALSE(glow->ActiveSelf());
}

TEST_F(EffectDataTest, TheStarLayersCalmDownWhenThePlayerAskedForCalmerMotion) {
  for (const char* layer : {"FallingStars", "FadedFallingStars", "LargeFallingBlocksOfStar"}) {
    SCOPED_TRACE(layer);
    GameObject* o = Find(layer);
    ASSERT_NE(o, nullptr);
    const auto* stars = o->GetComponent<engine::ParticleEmitter>();
    ASSERT_NE(stars, nullptr);
    std::vector<engine::ParticleEmitter::Particle> seen;
    // Measures the change over a span of frames, so whatever the layer fell earlier does not
    // count.
    const auto fallIn = [&](int frames) {
      const float before = stars->Fallen();
      Frames(frames);
      return stars->Fallen() - before;
    };

    // Must be set explicitly, because the previous layer's turn left reduced motion on.
    Engine().GetDisplay().SetReducedMotion(false);
    stars->Particles(seen);
    const std::size_t full = seen.size();
    const float fullFall = fallIn(30);
    Engine().GetDisplay().SetReducedMotion(true);
    stars->Particles(seen);
    // Leaves room for rounding: of 9 particles at full motion, at most (9 + 1) / 2 + 1 = 6 may
    // remain.
    EXPECT_LE(seen.size(), (full + 1) / 2 + 1) << "about half as many";
    EXPECT_GE(seen.size(), 1u);
    EXPECT_NEAR(fallIn(30), fullFall * engine::ParticleEmitter::kCalmPace, fullFall * 0.05f) << "and slower";
  }
}

}  // namespace
