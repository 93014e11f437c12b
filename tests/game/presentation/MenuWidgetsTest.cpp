/*
 * Drives the menu's widgets through a whole screen built from JSON: panels, a two-page view, the
 * rate button, a text mirror and the links. Tests send touches, keys or frames to the screen world
 * and then read visibility, colours, texts, opened links or stored preferences. The components
 * find each other by the object paths written in the data, so renaming an object means changing
 * the paths that name it, in the data and in the tests.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Prefs.h"
#include "engine/links/Links.h"
#include "engine/ui/Widget.h"
#include "game/shared/BuildSettings.h"
#include "game/presentation/NextPanel.h"
#include "game/presentation/PreviousPanel.h"
#include "game/presentation/RateUs.h"
#include "game/session/GameManager.h"
#include "support/../game/ScreenWorld.h"

namespace {

using testing_support::ScreenWorld;
using testing_support::WidgetObject;

// Settings and Help are both visible at the start and cover the same 700 by 700 area, so Open sits
// at y 800, clear of them. Page Two and the Rate button start inactive. Buttons name object,
// component and method in onClick, while the Close widgets list only CloseUI and must react to the
// touch through it.
nlohmann::json Screen() {
  auto closer = [](const char* name, const char* panel) {
    return WidgetObject(name, {600, 0, 50, 50}, {{{"type", "CloseUI"}, {"panelName", panel}}});
  };
  return {
      {{"name", "Session"}, {"components", {{{"type", "GameManager"}}}}},
      {{"name", "Menu"},
       {"children",
        {WidgetObject("Settings", {0, 0, 700, 700}, {}, true, {closer("Close", "Menu/Settings")}),
         WidgetObject("Help", {0, 0, 700, 700}, {}, true, {closer("Close", "Menu/Help")}),
         WidgetObject("Open", {0, 800, 100, 100},
                      {{{"type", "OpenUI"}, {"panelToOpen", "Menu/Help"}},
                       {{"type", "Button"},
                        {"onClick", {{{"object", "Menu/Open"}, {"component", "OpenUI"}, {"method", "OpenPanel"}}}}}}),
         WidgetObject("Pages", {0, 0, 10, 10},
                      {{{"type", "PanelControl"},
                        {"nextPanel", "Menu/Next"},
                        {"previousPanel", "Menu/Previous"},
                        {"panelOne", "Menu/Pages/One"},
                        {"panelTwo", "Menu/Pages/Two"},
                        {"panelOneImg", "Menu/Dot1"},
                        {"panelTwoImg", "Menu/Dot2"}}},
                      true, {WidgetObject("One", {0, 0, 1, 1}), WidgetObject("Two", {0, 0, 1, 1}, {}, false)}),
         WidgetObject("Next", {200, 1000, 100, 100}, {{{"type", "NextPanel"}}}),
         WidgetObject("Previous", {0, 1000, 100, 100}, {{{"type", "PreviousPanel"}}}),
         WidgetObject("Dot1", {0, 1200, 10, 10}),
         WidgetObject("Dot2", {20, 1200, 10, 10}),
         WidgetObject("Rate", {400, 1000, 100, 100},
                      {{{"type", "RateUs"}},
                       {{"type", "Button"}, {"onClick", {{{"object", "Menu/Rate"}, {"component", "RateUs"}, {"method", "Rate"}}}}}},
                      false),
         {{"name", "RateCheck"}, {"components", {{{"type", "RateMeManager"}, {"rateMeButton", "Menu/Rate"}}}}},
         {{"name", "Source"}, {"components", {{{"type", "Text"}, {"text", "1234 M"}}}}},
         {{"name", "Mirror"}, {"components", {{{"type", "Text"}, {"text", ""}}, {{"type", "TextCopier"}, {"textToCopy", "Menu/Source"}}}}},
         WidgetObject("Privacy", {500, 800, 100, 100},
                      {{{"type", "PrivacyPolicy"}},
                       {{"type", "Button"},
                        {"onClick", {{{"object", "Menu/Privacy"}, {"component", "PrivacyPolicy"}, {"method", "OpenURL"}}}}}})}}}};
}

class MenuWidgetsTest : public ::testing::Test {
 protected:
  // Opened links are kept outside the world, so they are cleared here; otherwise a link opened by
  // an earlier test would break the exact list comparisons in the rating test. The frame lets the
  // components start before a test touches them.
  MenuWidgetsTest() : world_({{"Game", Screen()}}) {
    engine::Links::ClearOpened();
    world_.Frames(1);
  }
  engine::Color Dot(int n) { return world_.Get<engine::Image>(n == 1 ? "Menu/Dot1" : "Menu/Dot2")->color; }
  ScreenWorld world_;
};

// hasGameStarted alone decides the outcome: the same key press leaves both panels open while it is
// true and closes both in one press when it is false.
TEST_F(MenuWidgetsTest, TheBackKeyClosesEveryPanelBeforeTheStartAndNoneInARun) {
  game::GameManager::Instance->hasGameStarted = true;
  world_.Back();
  EXPECT_TRUE(world_.Visible("Menu/Settings"));
  EXPECT_TRUE(world_.Visible("Menu/Help"));
  game::GameManager::Instance->hasGameStarted = false;
  world_.Back();
  EXPECT_FALSE(world_.Visible("Menu/Settings"));
  EXPECT_FALSE(world_.Visible("Menu/Help"));
}

TEST_F(MenuWidgetsTest, OpenAndCloseByTouch) {
  world_.Tap("Menu/Help/Close");
  EXPECT_FALSE(world_.Visible("Menu/Help"));
  world_.Tap("Menu/Open");
  EXPECT_TRUE(world_.Visible("Menu/Help"));
  // Help is hidden here without its Close button, so the tap that follows checks that closing does
  // not act as a toggle: a hidden panel stays hidden.
  world_.Find("Menu/Help")->SetActive(false);
  world_.Tap("Menu/Help/Close");
  EXPECT_FALSE(world_.Visible("Menu/Help"));
}

TEST_F(MenuWidgetsTest, HeldPageButtonsFlipThePanelOnceAndLightItsIndicator) {
  const engine::Color white{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  world_.Press("Menu/Next");
  world_.Frames(10);
  EXPECT_FALSE(world_.Visible("Menu/Pages/One"));
  EXPECT_TRUE(world_.Visible("Menu/Pages/Two"));
  EXPECT_EQ(Dot(1), grey);
  EXPECT_EQ(Dot(2), white);
  world_.Release();
  // There is no Frames call between press and release, so the flip back has to be complete by the
  // time Release returns.
  world_.Press("Menu/Previous");
  world_.Release();
  EXPECT_TRUE(world_.Visible("Menu/Pages/One"));
  EXPECT_FALSE(world_.Visible("Menu/Pages/Two"));
  EXPECT_EQ(Dot(1), white);
  EXPECT_EQ(Dot(2), grey);
  // Both held on page one: to page two, and there it stays.
  world_.Get<game::NextPanel>("Menu/Next")->isPressed = true;
  world_.Get<game::PreviousPanel>("Menu/Previous")->isPressed = true;
  world_.Frames(5);
  EXPECT_TRUE(world_.Visible("Menu/Pages/Two"));
  EXPECT_FALSE(world_.Visible("Menu/Pages/One"));
}

TEST_F(MenuWidgetsTest, RatingWaitsAMomentThenOpensTheStorePageAndRemembers) {
  world_.Find("Menu/Rate")->SetActive(true);
  world_.Tap("Menu/Rate");
  EXPECT_EQ(engine::Links::Opened(), std::vector<std::string>{}) << "0.01 s of scaled time first";
  world_.Frames(1);
  EXPECT_EQ(engine::Links::Opened(), (std::vector<std::string>{"market://details?id=" + game::BuildSettings::StorePackageId()}));
  // This is the key the rate manager reads: with 1 stored, the button stays hidden even after an
  // odd DeathCount.
  EXPECT_EQ(engine::Prefs::GetInt("HasRated"), 1);
  world_.Tap("Menu/Privacy");
  EXPECT_EQ(engine::Links::Opened().back(), game::BuildSettings::PrivacyPolicyUrl());
}

TEST_F(MenuWidgetsTest, TheMirrorCopiesItsSourceEveryFrame) {
  world_.Frames(1);
  EXPECT_EQ(world_.Get<engine::Text>("Menu/Mirror")->text, "1234 M");
  world_.Get<engine::Text>("Menu/Source")->text = "1300 M";
  world_.Frames(1);
  EXPECT_EQ(world_.Get<engine::Text>("Menu/Mirror")->text, "1300 M");
}

TEST(RateButton, ShowsAfterAnOddNumberOfGameOversUntilThePlayerHasRated) {
  struct Case {
    int deathCount;
    std::optional<int> hasRated;
    bool shown;
  };
  // An absent HasRated and a 0 both count as not rated, so a death count of 3 shows the button in
  // either case, while a stored 1 hides it. The last case follows one that stored 1 and therefore
  // depends on each new ScreenWorld beginning without the old keys.
  const Case cases[] = {{0, std::nullopt, false}, {2, std::nullopt, false}, {3, std::nullopt, true},
                        {3, 0, true},             {3, 1, false},            {1, std::nullopt, true}};
  for (const Case& c : cases) {
    ScreenWorld world({{"Game", Screen()}});
    engine::Prefs::SetInt("DeathCount", c.deathCount);
    if (c.hasRated) engine::Prefs::SetInt("HasRated", *c.hasRated);
    world.Engine().LoadNow("Game");  // the check is made on the rate manager's first frame
    world.Frames(1);
    EXPECT_EQ(world.Visible("Menu/Rate"), c.shown) << c.deathCount << " " << c.hasRated.value_or(-1);
  }
}

}  // namespace
