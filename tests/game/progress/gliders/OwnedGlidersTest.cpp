#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/progress/ShippedGame.h"
#include "game/progress/gliders/GliderCatalogue.h"
#include "game/progress/gliders/NewGliderUnlocked.h"
#include "game/save/PrefKeys.h"

// Gliders the player owns stay owned whatever the new-glider notice does: the launch's catalogue
// starts from what "/skinsManager.dat" holds.
namespace {

using game::SaveGameItem;
using game::ShipType;

constexpr const char* kNotice = "HudCanvas/GliderUnlockedPanel";

// The shipped catalogue's place of a model.
int IndexOf(ShipType model) {
  const std::vector<game::Glider>& gliders = game::GliderCatalogue::Instance->gliders;
  for (std::size_t i = 0; i < gliders.size(); ++i)
    if (gliders[i].shipType == model) return static_cast<int>(i);
  ADD_FAILURE() << "no such model in the shipped catalogue";
  return -1;
}

// A player on level 7 (so the level gliders of 3 and 6 levels are earned) whose glider file holds
// `owned`: each unlocked, the last one equipped and flown.
void SeedLevelSeven(progress_testing::ShippedGame& game, const std::vector<ShipType>& owned) {
  game.Seed([&](engine::DataDirectory& dir, engine::PreferenceStore& prefs) {
    ASSERT_TRUE(game::WriteSaveFile(dir, game::LevelData{7, 0, 400}));
    prefs.SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);
    if (owned.empty()) return;
    // The shipped order, every glider not owned stored locked.
    std::vector<SaveGameItem> items;
    for (const ShipType model : {ShipType::normalShip, ShipType::shadedShip, ShipType::Kite, ShipType::PlaneStraightEdge,
                                 ShipType::PassengerPlane}) {
      const bool has = std::find(owned.begin(), owned.end(), model) != owned.end();
      items.push_back({model, model == owned.back(), has});
    }
    ASSERT_TRUE(game::WriteSaveFile(dir, game::Skins{0, items}));
    prefs.SetInt(game::PrefKeys::SkinsManager, game::PrefKeys::MarkerValue);
  });
}

// Which glider, if any, the notice announces at the start: never one the file holds as unlocked.
TEST(OwnedGlidersTest, TheNoticeAnnouncesOnlyAGliderTheFileDoesNotHold) {
  const struct {
    const char* name;
    std::vector<ShipType> owned;
    std::optional<ShipType> announced;
  } cases[] = {
      {"NothingStored", {}, ShipType::shadedShip},
      {"TheFirstEarnedOneOwned", {ShipType::normalShip, ShipType::shadedShip}, ShipType::PassengerPlane},
      {"BothEarnedOnesOwned", {ShipType::normalShip, ShipType::shadedShip, ShipType::PassengerPlane}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    progress_testing::ShippedGame game;
    SeedLevelSeven(game, c.owned);
    game.Launch();
    EXPECT_EQ(game.Visible(kNotice), c.announced.has_value());
    if (c.announced) {
      EXPECT_EQ(game.Find("NewGliderUnlocked")->GetComponent<game::NewGliderUnlocked>()->unlockedSkin,
                IndexOf(*c.announced));
    }
    for (ShipType model : c.owned) EXPECT_TRUE(game::GliderCatalogue::Instance->gliders[IndexOf(model)].isUnlocked);
  }
}

// The bought 250-gold glider, flown, survives either answer to the notice: "Equip" stores the
// catalogue with it (and the announced glider) and opens the glider screen; "Later" stores nothing.
TEST(OwnedGlidersTest, EitherAnswerToTheNoticeKeepsABoughtGlider) {
  const struct {
    const char* name;
    const char* button;
    const char* screen;
  } cases[] = {
      {"Equip", "HudCanvas/GliderUnlockedPanel/EquipButton", "Skins"},
      {"Later", "HudCanvas/GliderUnlockedPanel/LaterButton", "Game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    progress_testing::ShippedGame game;
    SeedLevelSeven(game, {ShipType::normalShip, ShipType::PlaneStraightEdge});
    game.Launch();
    const int bought = IndexOf(ShipType::PlaneStraightEdge);
    const int announced = IndexOf(ShipType::shadedShip);
    ASSERT_TRUE(game.Visible(kNotice));
    game.Tap(c.button);
    EXPECT_EQ(game.E().ActiveScreenName(), c.screen);

    const auto stored = progress_testing::Stored<game::Skins>(game.E());
    ASSERT_TRUE(stored);
    ASSERT_GT(stored->gliderShips.size(), static_cast<std::size_t>(bought));
    EXPECT_EQ(stored->gliderShips[bought], (SaveGameItem{ShipType::PlaneStraightEdge, true, true}));
    EXPECT_EQ(stored->gliderShips[announced].isUnlocked, c.screen == std::string("Skins"))
        << "only the equip button stores the announced glider";
    const game::Glider& shown = game::GliderCatalogue::Instance->gliders[bought];
    EXPECT_TRUE(shown.isUnlocked && shown.isEquipped) << "the glider screen would sell it again";
  }
}

}  // namespace
