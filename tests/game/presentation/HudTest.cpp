/*
 * Runs the HUD on a small made-up screen and checks which widgets are visible before and after the
 * start flag is set on the game manager. The layout is judged as a whole, by one list of widgets
 * for the menu and one for the flight. Two more tests time the gold effect, which is shown by a
 * direct call and hides itself after a wait in game time. The last one removes widget references
 * from the screen data and checks that the others still work.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Widget.h"
#include "game/presentation/UIManager.h"
#include "game/session/GameManager.h"
#include "support/../game/ScreenWorld.h"

namespace {

using testing_support::ScreenWorld;
using testing_support::WidgetObject;

// Full paths, as the HUD fields and the visibility checks use them. The screen builder cuts off
// the first four characters to get the object's name: "Hud/Title" becomes "Title".
const char* const kPreStart[] = {"Hud/Title", "Hud/HoldToFly", "Hud/MoveToGlide", "Hud/Settings", "Hud/Skins",
                                 "Hud/Hand", "Hud/Hand2"};
const char* const kFlight[] = {"Hud/Pause", "Hud/Distance"};

// The pre-start layout as the screen sets it: menu and tutorial up, flight widgets hidden.
nlohmann::json Screen() {
  nlohmann::json hud = nlohmann::json::array();
  for (const char* path : kPreStart) hud.push_back(WidgetObject(std::string(path).substr(4), {0, 0, 10, 10}));
  for (const char* path : kFlight) hud.push_back(WidgetObject(std::string(path).substr(4), {0, 0, 10, 10}, {}, false));
  hud.push_back({{"name", "CoinEffect"}, {"active", false}, {"components", {{{"type", "Text"}, {"text", ""}}}}});
  return {{{"name", "Session"}, {"components", {{{"type", "GameManager"}}}}},
          {{"name", "Hud"}, {"children", hud}},
          {{"name", "UI"},
           {"components",
            {{{"type", "UIManager"},
              {"titleText", "Hud/Title"},
              {"holdToFlyTxt", "Hud/HoldToFly"},
              {"moveToGlideText", "Hud/MoveToGlide"},
              {"settingsButton", "Hud/Settings"},
              {"skinsButton", "Hud/Skins"},
              {"tutHand", "Hud/Hand"},
              {"tutHand2", "Hud/Hand2"},
              {"pauseButton", "Hud/Pause"},
              {"distanceCoveredTxt", "Hud/Distance"},
              {"coinAddEffect", "Hud/CoinEffect"}}}}}};
}

class HudTest : public ::testing::Test {
 protected:
  // One frame runs here so that the components are past their first frame before a test changes
  // anything.
  HudTest() : world_({{"Game", Screen()}}) { world_.Frames(1); }
  // The time scale is global, so a pause left on by one test would stop the clock in the next.
  ~HudTest() override { engine::Time::SetTimeScale(1); }
  // Not the opposite of the flight layout: a half-switched screen fails both checks.
  bool PreStartLayout() {
    for (const char* p : kPreStart)
      if (!world_.Visible(p)) return false;
    for (const char* p : kFlight)
      if (world_.Visible(p)) return false;
    return true;
  }
  bool FlightLayout() {
    for (const char* p : kPreStart)
      if (world_.Visible(p)) return false;
    for (const char* p : kFlight)
      if (!world_.Visible(p)) return false;
    return true;
  }
  ScreenWorld world_;
};

TEST_F(HudTest, TheStartSwitchesTheWholeLayoutWithinOneFrameAndKeepsItThere) {
  world_.Frames(30);
  EXPECT_TRUE(PreStartLayout()) << "nothing is touched before the start";
  game::GameManager::Instance->hasGameStarted = true;
  world_.Frames(1);
  EXPECT_TRUE(FlightLayout());
  // Other code changes the layout during the run: the next frame puts it back.
  world_.Find("Hud/Title")->SetActive(true);
  // Title on and Pause off break the layout in both directions, so the HUD has to hide one widget
  // and show the other again.
  world_.Find("Hud/Pause")->SetActive(false);
  world_.Frames(1);
  EXPECT_TRUE(FlightLayout());
  // The short wait after a continue clears the flag: whatever is on screen stays.
  game::GameManager::Instance->hasGameStarted = false;
  // Switched on by hand while the flag is down. A HUD still enforcing the flight layout would hide
  // it within the three frames.
  world_.Find("Hud/Skins")->SetActive(true);
  world_.Frames(3);
  EXPECT_TRUE(world_.Visible("Hud/Skins"));
  EXPECT_TRUE(world_.Visible("Hud/Pause")) << "the pre-start layout never comes back by itself";
}

// The second call must replace the first wait. At 0.3 + 0.45 = 0.75 s the effect is still up, and
// 0.1 s later it is gone, so the wait counted from the second call lies between 0.45 and 0.55 s.
TEST_F(HudTest, ASecondRewardRestartsTheGoldEffectsWait) {
  game::UIManager& ui = *game::UIManager::Instance;
  ui.ShowCoinAddEffectText();
  EXPECT_TRUE(world_.Visible("Hud/CoinEffect"));
  world_.Seconds(0.3);
  ui.ShowCoinAddEffectText();
  world_.Seconds(0.45);
  EXPECT_TRUE(world_.Visible("Hud/CoinEffect")) << "0.75 s after the first reward, 0.45 s after the second";
  world_.Seconds(0.1);
  EXPECT_FALSE(world_.Visible("Hud/CoinEffect"));
}

TEST_F(HudTest, APauseKeepsTheGoldEffectUpUntilTheRestOfItsWaitHasRun) {
  game::UIManager::Instance->ShowCoinAddEffectText();
  world_.Seconds(0.2);
  engine::Time::SetTimeScale(0);
  // These five seconds pass at time scale 0 and must not count. Only 0.2 + 0.25 = 0.45 s have run
  // at the next check after them, and 0.55 s at the last.
  world_.Seconds(5);
  EXPECT_TRUE(world_.Visible("Hud/CoinEffect"));
  engine::Time::SetTimeScale(1);
  world_.Seconds(0.25);
  EXPECT_TRUE(world_.Visible("Hud/CoinEffect"));
  world_.Seconds(0.1);
  EXPECT_FALSE(world_.Visible("Hud/CoinEffect"));
}

TEST(HudWithoutWidgets, MissingWidgetsAreLeftOutAndTheRestStillSwitch) {
  nlohmann::json objects = Screen();
  // Picks the HUD component by position: third object, first component. Reordering the objects in
  // the screen builder would break this.
  auto& fields = objects[2]["components"][0];
  fields.erase("titleText");
  fields.erase("coinAddEffect");
  ScreenWorld world({{"Game", objects}});
  world.Frames(1);
  game::GameManager::Instance->hasGameStarted = true;
  // Called although the effect's reference is gone: the call must do nothing instead of failing.
  game::UIManager::Instance->ShowCoinAddEffectText();
  world.Frames(1);
  EXPECT_TRUE(world.Visible("Hud/Title")) << "not the HUD's any more";
  EXPECT_FALSE(world.Visible("Hud/Hand"));
  EXPECT_TRUE(world.Visible("Hud/Pause"));
  EXPECT_FALSE(world.Visible("Hud/CoinEffect"));
}

}  // namespace
