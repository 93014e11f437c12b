/*
 * Drives a GameManager through crashes, continues, game over, level completion and pausing by
 * setting public flags, running frames and reading back flags, panels and the stored death count.
 * The fixture builds one session whose manager is already started. Most tests set a flag, let the
 * manager's per-frame work notice it, and then check which panel is active. Delays are counted in
 * frames of 1/60 s, so 0.05 s is three frames and 0.5 s is thirty, counted after the frame that
 * notices the change. The tests of RunInFlight and the focus callbacks run no frames between
 * setting a flag and checking the result.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/runtime/Prefs.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"
#include "game/session/PauseButton.h"
#include "game/session/TapToStart.h"
#include "support/TestEngine.h"

namespace {

using game::DestroyManager;
using game::GameManager;

// A game screen's session objects: the two managers and the three panels, all built in code.
class GameManagerTest : public ::testing::Test {
 protected:
  // The panel references are assigned between BeginBuild and EndBuild, so they are in place before
  // the first frame. That frame must run before any test calls Crash(), because DestroyManager
  // clears isDestroyed on its first frame and would wipe an earlier crash. The run is marked as
  // started only after it.
  void SetUp() override {
    engine::World& w = engine_.World();
    continuePanel_ = Panel("ContinuePanel");
    gameOverPanel_ = Panel("GameOverPanel");
    levelCompletePanel_ = Panel("LevelCompletePanel");
    engine::GameObject* session = w.CreateObject("Session");
    w.BeginBuild();
    gm_ = session->AddComponent<GameManager>();
    gm_->continuePanel = continuePanel_;
    gm_->gameOverPanel = gameOverPanel_;
    gm_->levelCompletePanel = levelCompletePanel_;
    dm_ = session->AddComponent<DestroyManager>();
    w.EndBuild({session});
    engine_.Frames(1);
    gm_->hasGameStarted = true;
  }

  // Panels start inactive, so a later ActiveSelf() of true means something switched the panel on
  // during the test.
  engine::GameObject* Panel(const char* name) {
    engine::GameObject* p = engine_.World().CreateObject(name);
    p->SetActive(false);
    return p;
  }

  // Only raises the flag. GameManager reacts when a later frame runs, so each test has to advance
  // the engine before it checks anything.
  void Crash() { dm_->isDestroyed = true; }
  int DeathCount() { return engine::Prefs::GetInt("DeathCount"); }

  testing_support::TestEngine engine_;
  GameManager* gm_ = nullptr;
  DestroyManager* dm_ = nullptr;
  engine::GameObject* continuePanel_ = nullptr;
  engine::GameObject* gameOverPanel_ = nullptr;
  engine::GameObject* levelCompletePanel_ = nullptr;
};

TEST_F(GameManagerTest, ACrashWithNoAdvertisementEndsTheRunAndCountsOneDeath) {
  Crash();
  engine_.Frames(1);  // the frame that notices the crash starts the 0.05 s wait
  // Two of the three waiting frames pass here, about 0.033 s, so the panel must still be hidden.
  // The third completes 0.05 s.
  engine_.Frames(2);
  EXPECT_FALSE(continuePanel_->ActiveSelf()) << "the panel waits 0.05 s";
  engine_.Frames(1);
  EXPECT_TRUE(continuePanel_->ActiveSelf());
  // The continue offer finds no advertisement: it ends the run.
  gm_->isGameOver = true;
  engine_.Frames(1);
  EXPECT_FALSE(continuePanel_->ActiveSelf());
  EXPECT_TRUE(gameOverPanel_->ActiveSelf());
  EXPECT_EQ(DeathCount(), 1);
  // isGameOver stays true through all 200 frames, so a count made per frame instead of per game
  // over would show up here.
  engine_.Frames(200);
  EXPECT_EQ(DeathCount(), 1) << "a run that stays over is counted once";
}

TEST_F(GameManagerTest, AnExistingDeathCountGrowsByOne) {
  engine::Prefs::SetInt("DeathCount", 41);
  gm_->isGameOver = true;
  engine_.Frames(5);
  EXPECT_EQ(DeathCount(), 42);
}

TEST_F(GameManagerTest, AContinueFliesOnAndTheSecondCrashGoesStraightToGameOver) {
  Crash();
  engine_.Frames(4);
  ASSERT_TRUE(continuePanel_->ActiveSelf());
  // The advertisement was watched.
  gm_->isContinuing = true;
  // A granted continue is imitated by three flags: continuing on, started off, over off. The next
  // frame clears the crash, hides the offer and sets runTwice. The start flag returns only three
  // frames later, together with the end of isContinuing.
  gm_->hasGameStarted = false;
  gm_->isGameOver = false;
  engine_.Frames(1);
  EXPECT_FALSE(dm_->isDestroyed);
  EXPECT_FALSE(continuePanel_->ActiveSelf());
  EXPECT_TRUE(gm_->runTwice);
  EXPECT_FALSE(gm_->hasGameStarted);
  engine_.Frames(2);
  EXPECT_FALSE(gm_->hasGameStarted) << "nothing flies for 0.05 s";
  engine_.Frames(1);
  EXPECT_TRUE(gm_->hasGameStarted);
  EXPECT_FALSE(gm_->isContinuing);

  Crash();
  // The first of these frames notices the crash and the other 29 wait, which is one short of 0.5
  // s. The single frame after them completes the thirty.
  engine_.Frames(30);
  EXPECT_FALSE(gm_->isGameOver);
  EXPECT_FALSE(continuePanel_->ActiveSelf()) << "the continue is offered once per run";
  engine_.Frames(1);
  EXPECT_TRUE(gm_->isGameOver) << "0.5 s after the second crash";
  // The game over panel is checked one frame after isGameOver was set, not in the same frame.
  engine_.Frames(1);
  EXPECT_TRUE(gameOverPanel_->ActiveSelf());
  EXPECT_FALSE(continuePanel_->ActiveSelf());
  EXPECT_EQ(DeathCount(), 1);
}

// The wait runs in scaled time. One frame starts it, fifty frames at scale 0 add nothing, and the
// full three frames are still needed once the scale is 1 again.
TEST_F(GameManagerTest, PausingStretchesTheWaits) {
  Crash();
  engine_.Frames(1);
  engine::Time::SetTimeScale(0);
  engine_.Frames(50);
  EXPECT_FALSE(continuePanel_->ActiveSelf());
  engine::Time::SetTimeScale(1);
  engine_.Frames(2);
  EXPECT_FALSE(continuePanel_->ActiveSelf());
  engine_.Frames(1);
  EXPECT_TRUE(continuePanel_->ActiveSelf());
}

TEST_F(GameManagerTest, MissingPanelsAreSkippedAndTheDeathStillCounts) {
  engine::Destroy(gameOverPanel_);
  engine::Destroy(continuePanel_);
  Crash();
  gm_->isGameOver = true;
  // Five frames are more than the crash wait needs, so the manager also passes the moment at which
  // it would have shown the continue panel.
  engine_.Frames(5);
  EXPECT_EQ(DeathCount(), 1);
}

TEST_F(GameManagerTest, TheLevelCompletePanelRaisesTheLevelAndSavesOncePerShowing) {
  engine::World& w = engine_.World();
  game::LevelManager* level = w.CreateObject("Level")->AddComponent<game::LevelManager>();
  engine_.Frames(1);
  // The starting level is read instead of assumed, so the checks depend only on how much it rises.
  const int before = level->currentLevel;
  level->isLevelComplete = true;
  engine_.Frames(1);
  EXPECT_TRUE(levelCompletePanel_->ActiveSelf());
  EXPECT_EQ(level->currentLevel, before + 1);
  EXPECT_TRUE(std::filesystem::exists(engine_.DataPath() / "levelData.dat"));
  // The level is still complete during these frames, but the panel is already showing, so nothing
  // is raised again. The hidden panel is what triggers a new raise, as the next step shows.
  engine_.Frames(5);
  EXPECT_EQ(level->currentLevel, before + 1);
  // Something hides the panel while the level is still complete: it shows again, one level more.
  levelCompletePanel_->SetActive(false);
  engine_.Frames(1);
  EXPECT_TRUE(levelCompletePanel_->ActiveSelf());
  EXPECT_EQ(level->currentLevel, before + 2);
}

TEST_F(GameManagerTest, GameOverAndLevelCompleteAreIndependent) {
  game::LevelManager* level = engine_.World().CreateObject("Level")->AddComponent<game::LevelManager>();
  engine_.Frames(1);
  level->isLevelComplete = true;
  gm_->isGameOver = true;
  engine_.Frames(1);
  EXPECT_TRUE(levelCompletePanel_->ActiveSelf());
  EXPECT_TRUE(gameOverPanel_->ActiveSelf());
}

// Adding a second GameManager marks its object as destroyed within AddComponent, and Instance
// keeps pointing at the first one. HasKey is used instead of reading the value because it tells a
// count never written from a stored zero.
TEST_F(GameManagerTest, ADuplicateManagerNeverCountsADeath) {
  engine::GameObject* other = engine_.World().CreateObject("Other");
  GameManager* duplicate = other->AddComponent<GameManager>();
  EXPECT_TRUE(other->IsDestroyed());
  EXPECT_EQ(GameManager::Instance.Get(), gm_);
  (void)duplicate;
  engine_.Frames(3);
  EXPECT_FALSE(engine::Prefs::HasKey("DeathCount"));
}

TEST_F(GameManagerTest, TheStartTapStartsARunOnlyOnce) {
  gm_->hasGameStarted = false;
  auto* tap = engine_.World().CreateObject("Start")->AddComponent<game::TapToStart>();
  tap->OnPointerDown();
  EXPECT_TRUE(gm_->hasGameStarted);
  // A second tap must leave the flag set. If the tap toggled it, this call would stop the run.
  tap->OnPointerDown();
  EXPECT_TRUE(gm_->hasGameStarted);
}

// Uses its own engine instead of the fixture, whose SetUp already runs the first frame that this
// test needs to observe.
TEST(DestroyManagerTest, ClearsItsFlagOnItsFirstFrameNotAtCreation) {
  testing_support::TestEngine e;
  DestroyManager* dm = e.World().CreateObject("D")->AddComponent<DestroyManager>();
  dm->isDestroyed = true;
  EXPECT_TRUE(dm->isDestroyed);
  e.Frames(1);
  EXPECT_FALSE(dm->isDestroyed);
}

}  // namespace

namespace {

// The last three rows each change one flag of the "flying" row, so a failure points at a single
// condition. No frame runs between setting the flags and asking, so the answer comes from their
// current values and the manager cannot alter them first.
TEST_F(GameManagerTest, ARunIsInFlightOnlyWhileStartedAndNotOverCrashedOrComplete) {
  game::LevelManager* level = engine_.World().CreateObject("Level")->AddComponent<game::LevelManager>();
  struct Case {
    const char* what;
    bool started, over, crashed, complete, inFlight;
  };
  const Case cases[] = {
      {"flying", true, false, false, false, true},    {"before the start tap", false, false, false, false, false},
      {"over", true, true, false, false, false},      {"crashed", true, false, true, false, false},
      {"level complete", true, false, false, true, false},
  };
  for (const Case& c : cases) {
    gm_->hasGameStarted = c.started;
    gm_->isGameOver = c.over;
    dm_->isDestroyed = c.crashed;
    level->isLevelComplete = c.complete;
    EXPECT_EQ(gm_->RunInFlight(), c.inFlight) << c.what;
  }
}

}  // namespace

namespace {

// Neither the pause button nor the back key pauses a run that cannot go on; the continue offer can
// still be paused (its countdown runs in scaled time, so the pause freezes it).
TEST_F(GameManagerTest, PausingIsOfferedOnlyWhileTheRunCanStillGoOn) {
  game::LevelManager* level = engine_.World().CreateObject("Level")->AddComponent<game::LevelManager>();
  engine::GameObject* panel = Panel("PausePanel");
  game::PauseButton* button = engine_.World().CreateObject("PauseButton")->AddComponent<game::PauseButton>();
  button->pausePanel = panel;
  // The rows amount to this rule: the run is started or continuing, and neither over nor complete.
  // A crash alone does not end it, which is where this differs from RunInFlight.
  struct Case {
    const char* what;
    bool started, continuing, crashed, over, complete, canGoOn;
  };
  const Case cases[] = {
      {"in flight", true, false, false, false, false, true},
      {"continue offer open", true, false, true, false, false, true},
      {"continue being carried out", false, true, false, false, false, true},
      {"before the start tap", false, false, false, false, false, false},
      {"game over", true, false, true, true, false, false},
      {"level complete", true, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    for (bool byKey : {false, true}) {
      // A pass that paused leaves scale 0 and an open panel behind. Both are reset so that the
      // next pass can only see its own effect.
      engine::Time::SetTimeScale(1);
      panel->SetActive(false);
      gm_->hasGameStarted = c.started;
      gm_->isContinuing = c.continuing;
      dm_->isDestroyed = c.crashed;
      gm_->isGameOver = c.over;
      level->isLevelComplete = c.complete;
      EXPECT_EQ(gm_->RunCanGoOn(), c.canGoOn) << c.what;
      // The key needs a frame to deliver its input event, while the button handler is called
      // directly. RunCanGoOn is checked before either, so that the frame cannot change the flags
      // it reads.
      if (byKey) engine_.Frames(1, 1.0f / 60, {{engine::InputEvent::Kind::Back, {}}});
      else button->OnPointerDown();
      EXPECT_EQ(engine::Time::TimeScale(), c.canGoOn ? 0 : 1) << c.what << (byKey ? " (key)" : " (button)");
      EXPECT_EQ(panel->ActiveSelf(), c.canGoOn) << c.what;
    }
  }
  // The time scale is set through static calls and not through the fixture's engine, so it is put
  // back by hand.
  engine::Time::SetTimeScale(1);
}

// The focus and minimise callbacks are called directly on the manager and take effect at once,
// without a frame. Pausing goes through the pause button, which is why switching the button's
// object off prevents it.
TEST_F(GameManagerTest, LosingTheFocusOrMinimisingPausesARunInFlightAndNothingResumesIt) {
  engine::GameObject* panel = Panel("PausePanel");
  game::PauseButton* button = engine_.World().CreateObject("PauseButton")->AddComponent<game::PauseButton>();
  button->pausePanel = panel;
  struct Case {
    const char* what;
    void (*away)(GameManager&);
  };
  const Case cases[] = {{"focus lost", [](GameManager& g) { g.OnApplicationFocus(false); }},
                        {"minimised", [](GameManager& g) { g.OnApplicationPause(true); }}};
  for (const Case& c : cases) {
    engine::Time::SetTimeScale(1);
    panel->SetActive(false);
    c.away(*gm_);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << c.what;
    EXPECT_TRUE(panel->ActiveSelf()) << c.what;
    // Both return callbacks are called whichever way the player left, so neither one may resume
    // the game.
    gm_->OnApplicationFocus(true);
    gm_->OnApplicationPause(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << c.what << ": coming back resumes nothing";
  }

  struct NotInFlight {
    const char* what;
    void (*set)(GameManager&, DestroyManager&, engine::GameObject& button);
  };
  const NotInFlight others[] = {
      {"crashed", [](GameManager&, DestroyManager& d, engine::GameObject&) { d.isDestroyed = true; }},
      {"over", [](GameManager& g, DestroyManager&, engine::GameObject&) { g.isGameOver = true; }},
      {"not started", [](GameManager& g, DestroyManager&, engine::GameObject&) { g.hasGameStarted = false; }},
      {"no live pause button", [](GameManager&, DestroyManager&, engine::GameObject& b) { b.SetActive(false); }},
  };
  // Every pass first restores a run in flight with a live button and then breaks one condition, so
  // the unchanged scale can only come from that condition.
  for (const NotInFlight& c : others) {
    engine::Time::SetTimeScale(1);
    panel->SetActive(false);
    gm_->hasGameStarted = true;
    gm_->isGameOver = false;
    dm_->isDestroyed = false;
    button->GetGameObject().SetActive(true);
    c.set(*gm_, *dm_, button->GetGameObject());
    gm_->OnApplicationFocus(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1) << c.what;
    EXPECT_FALSE(panel->ActiveSelf()) << c.what;
  }
  engine::Time::SetTimeScale(1);
}

}  // namespace
