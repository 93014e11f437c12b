/*
 * Checks when the gold text follows the account and when it stands still. Each case stores 30
 * gold, loads a screen with an account and a text, and runs one frame; then the account is raised
 * to 37 in memory and another frame shows whether the text moved. The cases differ in screen name,
 * in whether a craft exists and in how far it has travelled. A separate test leaves the account
 * out altogether.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/craft/Ship.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/ProgressTestSupport.h"

namespace {

using game::CoinAccountsManager;
using nlohmann::json;

struct DisplayCase {
  const char* name;
  const char* screen;
  // Without a craft no ship component is created, and the distance below is then not used.
  bool craft;
  float distanceTraveled;
  bool followsTheAccount;
};
// The test library finds this function by the argument's type and prints the case's name in its
// messages instead of raw bytes.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class CoinAccountsDisplayTest : public ::testing::TestWithParam<DisplayCase> {
 protected:
  static void SetUpTestSuite() { progress_testing::RegisterAll(); }
};

// On the game screen the display keeps its first-frame amount until the craft has started to
// climb; on the glider screen it always follows the account.
TEST_P(CoinAccountsDisplayTest, RefreshesOnlyOnceTheCraftClimbsOrOnTheGliderScreen) {
  const DisplayCase& c = GetParam();
  engine::DataLibrary library;
  library.AddScreen(c.screen,
                    {{"objects",
                      {{{"name", "Gold"}, {"components", {{{"type", "CoinAccountsManager"}}}}},
                       {{"name", "GoldText"},
                        {"components", {{{"type", "Text"}, {"text", "-"}}, {{"type", "CoinAccountsDisplay"}}}}}}}});
  testing_support::TestEngine e(std::move(library));
  // Stored before the screen loads, because the account reads its file when it is created.
  progress_testing::Store(*e, game::GoldAmount{30, 0, 0});
  e->LoadNow(c.screen);
  if (c.craft) {
    game::Ship* ship = e.World().CreateObject("Craft")->AddComponent<game::Ship>();
    // Set before the first frame, so the display never sees the craft with another distance.
    ship->distanceTraveled = c.distanceTraveled;
  }
  e.Frames(1);
  // The text starts as "-" in the screen data, so reading "30" proves that the display wrote it.
  const engine::Text* text = nullptr;
  for (engine::GameObject* root : e.World().Roots())
    if (root->Name() == "GoldText") text = root->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "30") << "the first frame always shows the account";

  // Changed in memory only, with no save: the display reads the live account, not the file.
  CoinAccountsManager::Instance->goldCount = 37;
  e.Frames(1);
  EXPECT_EQ(text->text, c.followsTheAccount ? "37" : "30");
}

// The distance 0.001 shows that any climb above 0 is enough. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , CoinAccountsDisplayTest,
    ::testing::Values(DisplayCase{"GameScreenWithoutCraft", "Game", false, 0, false},
                      DisplayCase{"CraftStandingStill", "Game", true, 0, false},
                      DisplayCase{"CraftClimbing", "Game", true, 0.001f, true},
                      DisplayCase{"GliderScreen", "Skins", false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoinAccountsDisplayWithoutAccount, LeavesTheTextAsTheScreenSetsIt) {
  progress_testing::RegisterAll();
  engine::DataLibrary library;
  library.AddScreen("Skins", {{"objects",
                               {{{"name", "GoldText"},
                                 {"components", {{{"type", "Text"}, {"text", "-"}}, {{"type", "CoinAccountsDisplay"}}}}}}}});
  testing_support::TestEngine e(std::move(library));
  e->LoadNow("Skins");
  e.Frames(3);
  // The text is the screen's single object, so the first root is the right one.
  EXPECT_EQ(e.World().Roots().front()->GetComponent<engine::Text>()->text, "-");
}

}  // namespace
