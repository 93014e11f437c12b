/*
 * Checks how the back key and the on-screen buttons move between playing, paused, quitting and
 * other screens. Small screens are described as JSON and loaded into a ScreenWorld, and input is
 * then sent through Back() and Tap(), or handlers are called directly. Several components react to
 * the same back key, so the tests mainly check which of them acts in a given state: pause, resume,
 * quit question or menu. That state is held in the flags of GameManager::Instance, which is looked
 * up afresh because loading a screen replaces it.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/session/GameManager.h"
#include "game/session/PauseButton.h"
#include "game/session/Resume.h"
#include "support/../game/ScreenWorld.h"

namespace {

using testing_support::ScreenWorld;
using testing_support::WidgetObject;

nlohmann::json GameScreen() {
  // In nlohmann::json a braced list becomes an object when each element is a two-item list
  // starting with a string, and otherwise an array. This explains the brace depth: a component is
  // an object, and its surrounding list is an array even with one entry.
  return {
      {{"name", "Session"},
       {"components", {{{"type", "GameManager"}}, {{"type", "HomeQuit"}, {"quitToHome", "Canvas/QuitPanel"}}}}},
      {{"name", "Canvas"},
       {"children",
        {// Shown by the HUD once the run has started.
         WidgetObject("Pause", {600, 20, 100, 100}, {{{"type", "PauseButton"}, {"pausePanel", "Canvas/PausePanel"}}}, false),
         WidgetObject("PausePanel", {60, 400, 600, 480}, {}, false,
                      {WidgetObject("Resume", {100, 500, 520, 100}, {{{"type", "Resume"}, {"pausePanel", "Canvas/PausePanel"}}}),
                       WidgetObject("Home", {100, 650, 520, 100}, {{{"type", "Home"}}})}),
         WidgetObject("QuitPanel", {60, 400, 600, 480}, {}, false,
                      {WidgetObject("Yes", {100, 500, 520, 100}, {{{"type", "YesToQuit"}}})}),
         WidgetObject("Menu", {60, 400, 600, 480}, {}, false,
                      {WidgetObject("Close", {100, 500, 520, 100}, {{{"type", "CloseUI"}, {"panelName", "Canvas/Menu"}}})})}}}};
}

nlohmann::json GliderScreen() {
  return {{{"name", "Canvas"}, {"children", {WidgetObject("Back", {20, 20, 100, 100}, {{{"type", "BackToHome"}}})}}}};
}

class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() : world_({{"Splash", nlohmann::json::array()}, {"Game", GameScreen()}, {"Skins", GliderScreen()}}) {
    world_.Engine().LoadNow("Game");
    world_.Frames(1);
  }
  // Runs even when a fatal assertion leaves a test early, so a test that stops while paused does
  // not leave the time scale at 0.
  ~NavigationTest() override { engine::Time::SetTimeScale(1); }
  // Puts the screen into the state of a running game. The pause button starts inactive, so it is
  // switched on by hand here.
  void Start() {
    game::GameManager::Instance->hasGameStarted = true;
    world_.Find("Canvas/Pause")->SetActive(true);
    world_.Frames(1);
  }

  ScreenWorld world_;
};

// The pause button and the Resume inside the panel both listen to the back key. One press must not
// pause and resume in the same frame, and idle frames afterwards must change nothing.
TEST_F(NavigationTest, TheBackKeyTogglesPauseOnePressAtATime) {
  Start();
  world_.Back();
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(world_.Visible("Canvas/PausePanel")) << "the panel shown in this frame resumes nothing yet";
  world_.Frames(3);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  world_.Back();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(world_.Visible("Canvas/PausePanel"));
  world_.Back();
  EXPECT_EQ(engine::Time::TimeScale(), 0);
}

TEST_F(NavigationTest, PauseAndResumeChangeOnlyTheScaleTheyExpect) {
  struct Case {
    float before;
    float afterPause;
    float afterResume;
  };
  // Pausing changes only a scale of 1 and resuming only a scale of 0. From 0.5 neither applies, so
  // it stays 0.5 throughout, although the panel still opens and closes.
  const Case cases[] = {{1, 0, 1}, {0, 0, 1}, {0.5f, 0.5f, 0.5f}};
  Start();
  for (const Case& c : cases) {
    engine::Time::SetTimeScale(c.before);
    world_.Get<game::PauseButton>("Canvas/Pause")->PauseGame();
    EXPECT_EQ(engine::Time::TimeScale(), c.afterPause) << c.before;
    EXPECT_TRUE(world_.Visible("Canvas/PausePanel")) << c.before;
    world_.Get<game::Resume>("Canvas/PausePanel/Resume")->ResumeGame();
    EXPECT_EQ(engine::Time::TimeScale(), c.afterResume) << c.before;
    EXPECT_FALSE(world_.Visible("Canvas/PausePanel")) << c.before;
  }
}

TEST_F(NavigationTest, TheBackKeyDoesNotPauseARunThatIsOver) {
  Start();
  // The pause button is active after Start(), so it is the finished run that stops the pause here,
  // not a missing button.
  game::GameManager::Instance->isGameOver = true;
  world_.Back();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(world_.Visible("Canvas/PausePanel"));
}

TEST_F(NavigationTest, HomeWhilePausedStartsAFreshScreenAtTimeScaleOne) {
  Start();
  world_.Tap("Canvas/Pause");
  ASSERT_EQ(engine::Time::TimeScale(), 0);
  world_.Frames(2);
  world_.Tap("Canvas/PausePanel/Home");
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  // The screen was called "Game" before the tap as well, so the name alone does not prove a
  // reload. The cleared start flag below does.
  EXPECT_EQ(world_.Engine().ActiveScreenName(), "Game");
  // A fatal check, because the last line dereferences Instance.
  ASSERT_TRUE(game::GameManager::Instance);
  EXPECT_FALSE(world_.Visible("Canvas/PausePanel"));
  EXPECT_FALSE(game::GameManager::Instance->hasGameStarted) << "the fresh run is in its pre-start state";
}

TEST_F(NavigationTest, BeforeTheStartTheBackKeyAsksWhetherToQuitAndYesQuits) {
  world_.Back();
  EXPECT_TRUE(world_.Visible("Canvas/QuitPanel"));
  EXPECT_FALSE(world_.Visible("Canvas/PausePanel")) << "the pause button is not on screen before the start";
  world_.Frames(1);
  world_.Tap("Canvas/QuitPanel/Yes");
  EXPECT_TRUE(world_.Engine().QuitRequested());
}

TEST_F(NavigationTest, InARunTheBackKeyDoesNotAskToQuit) {
  Start();
  world_.Back();
  EXPECT_FALSE(world_.Visible("Canvas/QuitPanel"));
}

// A granted continue clears the start flag until the glider flies again; the run is still on, so
// the back key neither asks whether to quit nor closes a menu then.
TEST_F(NavigationTest, TheBackKeyAsksToQuitAndClosesTheMenuOnlyBeforeTheStart) {
  struct Case {
    const char* state;
    bool started;
    bool continuing;
    bool preStart;
  };
  // Only the first row counts as before the start: neither started nor continuing. The second row
  // has the start flag off as well, so code that looked at that flag alone would fail there.
  const Case cases[] = {{"before the start", false, false, true},
                        {"while a continue is carried out", false, true, false},
                        {"in flight", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Each row loads the screen again, so panels opened or closed by the previous row do not carry
    // over.
    world_.Engine().LoadNow("Game");
    world_.Frames(1);
    game::GameManager::Instance->hasGameStarted = c.started;
    game::GameManager::Instance->isContinuing = c.continuing;
    world_.Find("Canvas/Menu")->SetActive(true);
    world_.Frames(1);
    world_.Back();
    EXPECT_EQ(world_.Visible("Canvas/QuitPanel"), c.preStart);
    // A single press does both things before the start: the quit panel opens and the menu closes.
    // In the other two states the menu stays open.
    EXPECT_EQ(world_.Visible("Canvas/Menu"), !c.preStart);
  }
}

TEST_F(NavigationTest, TheGliderScreensBackControlAndBackKeyReturnToTheGameScreen) {
  for (bool key : {false, true}) {
    // Each pass ends on the game screen, so the glider screen has to be loaded again before the
    // second way back is tried.
    world_.Engine().LoadNow("Skins");
    world_.Frames(1);
    if (key) world_.Back();
    else world_.Tap("Canvas/Back");
    world_.Frames(1);
    EXPECT_EQ(world_.Engine().ActiveScreenName(), "Game") << key;
  }
}

}  // namespace
