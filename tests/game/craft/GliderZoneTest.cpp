/*
 * Checks the timed glider zone: its countdown, the swap of backdrop layers and the flags it leaves
 * behind. A test sets gliderZoneEnabled and runs frames. Each zone frame hides three layers, shows
 * the effect and takes the frame time off timerToCoolDown. When the time is used up the manager
 * clears the flag, refills the timer and raises startRecovery and once. The next frame sees once,
 * restores the backdrop and clears it, but leaves startRecovery set.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/craft/GliderZoneManager.h"
#include "support/TestEngine.h"

namespace {

using game::GliderZoneManager;

// The zone manager with its four backdrop layers (or none), stepping in frames of 0.25 s so that
// 20 frames are exactly 5 s. The first frame has run.
class ZoneScene {
 public:
  // A quarter is exact in binary floating point, so the timer checks can use equality instead of a
  // tolerance.
  static constexpr float kFrame = 0.25f;

  // Without layers the four pointers stay null, so ZoneBackdrop and NormalBackdrop must not be
  // called on such a scene.
  explicit ZoneScene(float coolDownTime, bool withLayers = true) {
    engine::World& w = engine_.World();
    w.BeginBuild();
    engine::GameObject* o = w.CreateObject("GliderZone");
    zone = o->AddComponent<GliderZoneManager>();
    // Has to be set before the first frame, which loads the timer from it.
    zone->coolDownTime = coolDownTime;
    if (withLayers) {
      stars = w.CreateObject("Stars");
      faded = w.CreateObject("Faded");
      blocks = w.CreateObject("Blocks");
      effect = w.CreateObject("Effect");
      // The effect starts hidden, so the scene begins with the normal backdrop.
      effect->SetActive(false);
      zone->fallingStars = stars;
      zone->fallingStarsFaded = faded;
      zone->largeFallingBlocksOfStar = blocks;
      zone->gliderZoneEffect = effect;
    }
    w.EndBuild({o});
    Frame();
  }

  void Frame() { engine_->RunFrame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool ZoneBackdrop() const {
    return !stars->ActiveSelf() && !faded->ActiveSelf() && !blocks->ActiveSelf() && effect->ActiveSelf();
  }
  bool NormalBackdrop() const {
    return stars->ActiveSelf() && faded->ActiveSelf() && blocks->ActiveSelf() && !effect->ActiveSelf();
  }

  GliderZoneManager* zone = nullptr;
  engine::GameObject* stars = nullptr;
  engine::GameObject* faded = nullptr;
  engine::GameObject* blocks = nullptr;
  engine::GameObject* effect = nullptr;

 private:
  // The objects live in this engine's world; the raw pointers above do not own them and are valid
  // only as long as it is.
  testing_support::TestEngine engine_;
};

TEST(GliderZone, AZoneLastsCoolDownTimeThenTheBackdropReturnsAndTheRecoveryRuns) {
  ZoneScene s(5);
  EXPECT_EQ(s.zone->timerToCoolDown, 5.0f);
  EXPECT_TRUE(s.NormalBackdrop());
  s.zone->gliderZoneEnabled = true;
  s.Frame();
  EXPECT_TRUE(s.ZoneBackdrop());
  EXPECT_EQ(s.zone->timerToCoolDown, 4.75f);
  // With the frame above this makes 19 frames, or 4.75 s. The 20th reaches 5 s and ends the zone.
  s.Frames(18);
  EXPECT_TRUE(s.zone->gliderZoneEnabled) << "4.75 s counted";
  s.Frame();
  EXPECT_FALSE(s.zone->gliderZoneEnabled) << "5 s counted";
  EXPECT_TRUE(s.zone->startRecovery);
  EXPECT_TRUE(s.zone->once);
  EXPECT_EQ(s.zone->timerToCoolDown, 5.0f) << "reset when the zone ends";
  EXPECT_TRUE(s.ZoneBackdrop()) << "restored one frame later";
  s.Frame();
  EXPECT_TRUE(s.NormalBackdrop());
  EXPECT_FALSE(s.zone->once);
  EXPECT_TRUE(s.zone->startRecovery) << "the craft's recovery clears it";
}

TEST(GliderZone, ALayerShownAgainDuringTheZoneIsHiddenAgainOnTheNextFrame) {
  ZoneScene s(5);
  s.zone->gliderZoneEnabled = true;
  s.Frame();
  // The layers are hidden on every zone frame, not just when the zone begins, so showing one from
  // outside lasts until the next frame.
  s.stars->SetActive(true);
  s.Frame();
  EXPECT_FALSE(s.stars->ActiveSelf());
}

TEST(GliderZone, PausingFreezesTheZoneTimer) {
  ZoneScene s(5);
  s.zone->gliderZoneEnabled = true;
  // Four frames take 1 s and leave 4. The 100 paused frames take nothing, then 15 more leave 0.25
  // s, which the last frame uses up.
  s.Frames(4);
  engine::Time::SetTimeScale(0);
  s.Frames(100);
  EXPECT_EQ(s.zone->timerToCoolDown, 4.0f);
  EXPECT_TRUE(s.zone->gliderZoneEnabled);
  engine::Time::SetTimeScale(1);
  s.Frames(15);
  EXPECT_TRUE(s.zone->gliderZoneEnabled);
  s.Frame();
  EXPECT_FALSE(s.zone->gliderZoneEnabled) << "resumed with the time it had left";
}

TEST(GliderZone, AZoneOfNoLengthEndsOnItsFirstFrameAfterTheBackdropSwitched) {
  for (const float length : {0.0f, -1.0f}) {
    SCOPED_TRACE(length);
    ZoneScene s(length);
    s.zone->gliderZoneEnabled = true;
    // The backdrop is switched before the timer is tested, so even a zone of length 0 or -1 shows
    // its backdrop for one frame.
    s.Frame();
    EXPECT_FALSE(s.zone->gliderZoneEnabled);
    EXPECT_TRUE(s.zone->startRecovery);
    EXPECT_TRUE(s.ZoneBackdrop());
    s.Frame();
    EXPECT_TRUE(s.NormalBackdrop());
  }
}

TEST(GliderZone, UnsetLayersAreSkipped) {
  ZoneScene s(1, false);
  s.zone->gliderZoneEnabled = true;
  // Four frames use up the 1 s zone. The flags must run their full course with null layers: once
  // is raised here and cleared on the next frame.
  s.Frames(4);
  EXPECT_FALSE(s.zone->gliderZoneEnabled);
  EXPECT_TRUE(s.zone->once);
  s.Frame();
  EXPECT_FALSE(s.zone->once);
}

TEST(GliderZone, TheFirstFrameClearsTheFlagsAndArmsTheTimer) {
  // Built by hand because ZoneScene runs the first frame in its constructor, too early for setting
  // the flags beforehand.
  testing_support::TestEngine e;
  GliderZoneManager* zone = e.World().CreateObject("GliderZone")->AddComponent<GliderZoneManager>();
  zone->coolDownTime = 2;
  zone->gliderZoneEnabled = zone->startRecovery = zone->once = true;
  e.Frames(1);
  EXPECT_FALSE(zone->gliderZoneEnabled);
  EXPECT_FALSE(zone->startRecovery);
  EXPECT_FALSE(zone->once);
  EXPECT_EQ(zone->timerToCoolDown, 2.0f);
}

}  // namespace
