/*
 * Runs the glider screen on small hand-built catalogues and checks what presses, frames and stored
 * files do to it. A test builds its catalogue, hands it to a SkinsWorld, and seeds progress or
 * stored records in the callback of Open, so that they are there when the screen starts. Select
 * then puts a glider in focus and PressBuy acts on it. The screen changes the test's own vector,
 * so unlocked and equipped flags are read straight from it, beside the texts, the gold account,
 * the stored file and the preferences.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Prefs.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/progress/gliders/SkinsWorld.h"
#include "game/save/PrefKeys.h"

namespace {

using game::Glider;
using game::ShipImageConditions;
using game::ShipType;
using glider_testing::MakeGlider;
using glider_testing::SkinsWorld;
using progress_testing::Store;
using progress_testing::Stored;

// The exact colour of the picture of a glider that is both unlocked and equipped.
constexpr engine::Color kEquipped{0, 1, 0, 1};

class SkinsManagerTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the registrations are in place for every
  // world built here.
  static void SetUpTestSuite() { progress_testing::RegisterAll(); }
};

// The starting catalogue plus one glider under test at index 1.
std::vector<Glider> CatalogueWith(const Glider& tested) {
  // Glider 0 owns the equipped flag, so a successful press on index 1 has to take it away. The UFO
  // behind keeps the tested glider from being the last one, whose marks survive the first layout,
  // and its threshold of 90 lies above every level seeded in these tests.
  return {MakeGlider(ShipType::normalShip, ShipImageConditions::Levels, 0, true, true), tested,
          MakeGlider(ShipType::UFO, ShipImageConditions::Levels, 90)};
}

// Puts each value where the game keeps it: the level in a stored record, the distance in the
// preferences, the gold on the live account. Gold is not stored here, so a gold record found later
// comes from the game's own save.
void SeedProgress(SkinsWorld& w, int level, int distance, int gold) {
  Store(w.e.operator*(), game::LevelData{level, 0, 0});
  engine::Prefs::SetInt(game::PrefKeys::Distance, distance);
  w.gold->goldCount = gold;
}

// One press of the button on the selected glider, at the edges of each condition.
TEST_F(SkinsManagerTest, APressUnlocksOrBuysExactlyWhenTheConditionHolds) {
  // Here n is the glider's threshold and the next three numbers are the player's progress. Levels
  // and distances must exceed n: level 5 of 5 is refused, level 6 unlocks. Gold only has to reach
  // it: 250 of 250 buys and leaves 0, while 249 is refused and stays 249. The Skins rows need a
  // level above 50 and a distance above 600 together, so 51 with 600 or 50 with 601 still fails.
  const struct {
    const char* name;
    ShipImageConditions condition;
    int n, level, distance, gold;
    bool unlocks;
    const char* lockedLine;
    int goldAfter;
  } cases[] = {
      {"Level5of5", ShipImageConditions::Levels, 5, 5, 0, 0, false, "Pass 5 Levels", 0},
      {"Level6of5", ShipImageConditions::Levels, 5, 6, 0, 0, true, "Skin Equipped", 0},
      {"Distance500of500", ShipImageConditions::Distance, 500, 1, 500, 0, false, "Cover a distance of more 500 M", 0},
      {"Distance501of500", ShipImageConditions::Distance, 500, 1, 501, 0, true, "Skin Equipped", 0},
      {"Skins50_600", ShipImageConditions::Skins, 0, 50, 600, 0, false, "Unlock all 8 free skins", 0},
      {"Skins51_600", ShipImageConditions::Skins, 0, 51, 600, 0, false, "Unlock all 8 free skins", 0},
      {"Skins50_601", ShipImageConditions::Skins, 0, 50, 601, 0, false, "Unlock all 8 free skins", 0},
      {"Skins51_601", ShipImageConditions::Skins, 0, 51, 601, 0, true, "Skin Equipped", 0},
      {"Gold250of250", ShipImageConditions::GoldAmount, 250, 1, 0, 250, true, "Skin Equipped", 0},
      {"Gold249of250", ShipImageConditions::GoldAmount, 250, 1, 0, 249, false, "Purchase this skin for 250 Gold", 249},
  };
  // Each case gets a new catalogue and world, so no flag or gold carries over. The catalogue is
  // declared first because the world works on it and must be gone before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto catalogue = CatalogueWith(MakeGlider(ShipType::Kite, c.condition, c.n));
    SkinsWorld w(catalogue);
    w.Open([&](SkinsWorld& s) { SeedProgress(s, c.level, c.distance, c.gold); });
    w.Select(1);
    w.PressBuy();
    EXPECT_EQ(catalogue[1].isUnlocked, c.unlocks);
    EXPECT_EQ(catalogue[1].isEquipped, c.unlocks);
    EXPECT_EQ(catalogue[0].isEquipped, !c.unlocks) << "one glider equipped at a time";
    EXPECT_EQ(w.LockedText(), c.lockedLine);
    EXPECT_EQ(w.gold->goldCount, c.goldAfter);
    EXPECT_EQ(w.Picture(1).color, c.unlocks ? kEquipped : SkinsWorld::kUnselected);
    EXPECT_EQ(w.manager->currentSkin, c.unlocks ? 1 : 0);
    EXPECT_FALSE(w.buyBtn->isPressed);
    const auto saved = Stored<game::Skins>(*w.e);
    ASSERT_TRUE(saved) << "every press writes the file";
    EXPECT_EQ(saved->currentSkin, w.manager->currentSkin);
    // A refused press stores the Kite with both flags false, so the entry agrees with the
    // catalogue whichever way the press went.
    EXPECT_EQ(saved->gliderShips[1], (game::SaveGameItem{ShipType::Kite, c.unlocks, c.unlocks}));
    EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::SkinsManager), 20);
    if (c.condition == ShipImageConditions::GoldAmount && c.unlocks) {
      EXPECT_EQ(Stored<game::GoldAmount>(*w.e)->goldCount, 0) << "the purchase saves the gold account";
    }
  }
}

// The label reads the record's condition; the press flag is the button picture's pointer input.
TEST_F(SkinsManagerTest, TheButtonLabelAndWhetherItTakesPresses) {
  // In five cases acceptsBefore is the opposite of accepts, so the frame itself must have switched
  // the input. The two equipped cases start and end with it off. An equipped glider that is not
  // unlocked keeps the planted label, since no label is written for that pair of flags.
  const struct {
    const char* name;
    Glider glider;
    bool acceptsBefore;
    const char* label;
    bool accepts;
  } cases[] = {
      {"UnlockedNotEquipped", MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 5, true, false), false, "Equip",
       true},
      {"UnlockedEquipped", MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 5, true, true), false, "Equipped",
       false},
      {"EquippedNotUnlocked", MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 5, false, true), false, "before",
       false},
      {"LockedLevels", MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 5), true, "Locked", false},
      {"LockedDistance", MakeGlider(ShipType::Kite, ShipImageConditions::Distance, 5), true, "Locked", false},
      {"LockedSkins", MakeGlider(ShipType::Kite, ShipImageConditions::Skins, 0), true, "Locked", false},
      {"LockedGold", MakeGlider(ShipType::Kite, ShipImageConditions::GoldAmount, 5), false, "Buy", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto catalogue = CatalogueWith(c.glider);
    SkinsWorld w(catalogue);
    w.Open();
    w.Select(1);
    // Planted after Select, which already brings the label up to date; the single frame below must
    // then produce the expected state by itself.
    w.buttonImage->raycastTarget = c.acceptsBefore;
    w.manager->buyBtnText->text = "before";
    w.e.Frames(1);
    EXPECT_EQ(w.ButtonText(), c.label);
    EXPECT_EQ(w.buttonImage->raycastTarget, c.accepts);
  }
}

// Where a picture and its record disagree, the status line and the press follow the picture and
// the label follows the record.
TEST_F(SkinsManagerTest, ThePictureDecidesThePressAndTheRecordTheLabel) {
  auto catalogue = CatalogueWith(MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 5));
  SkinsWorld w(catalogue);
  w.Open([](SkinsWorld& s) { s.gold->goldCount = 30; });
  auto* picture = w.Picture(1).GetGameObject().GetComponent<game::ShipImageSelect>();
  // Only the picture changes, after the screen has opened; the record still asks for 5 levels.
  picture->shipCondition = ShipImageConditions::GoldAmount;
  picture->conditionLength = 20;
  w.Select(1);
  EXPECT_EQ(w.LockedText(), "Purchase this skin for 20 Gold");
  EXPECT_EQ(w.ButtonText(), "Locked");
  EXPECT_FALSE(w.buttonImage->raycastTarget);
  w.PressBuy();  // a press set by code, as the pointer cannot reach the button
  EXPECT_TRUE(catalogue[1].isUnlocked);
  // The picture's price was charged: 30 - 20 = 10.
  EXPECT_EQ(w.gold->goldCount, 10);
}

TEST_F(SkinsManagerTest, APressOnTheEquippedGliderChangesNoFlagButRewritesTheFile) {
  auto catalogue = CatalogueWith(MakeGlider(ShipType::Kite, ShipImageConditions::GoldAmount, 5));
  SkinsWorld w(catalogue);
  w.Open();
  // Opening the screen stores nothing, so the file found below was written by the press.
  ASSERT_FALSE(Stored<game::Skins>(*w.e));
  w.PressBuy();  // the focus is still glider 0, the equipped one
  const auto saved = Stored<game::Skins>(*w.e);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->gliderShips[0], (game::SaveGameItem{ShipType::normalShip, true, true}));
  EXPECT_FALSE(catalogue[1].isUnlocked);
  EXPECT_EQ(w.ButtonText(), "Equipped");
}

// Unlike a press that unlocks, which moves currentSkin to the new glider, equipping one already
// owned only moves the equipped flag.
TEST_F(SkinsManagerTest, EquippingAnUnlockedGliderLeavesTheCurrentSkinWhereItWas) {
  auto catalogue = CatalogueWith(MakeGlider(ShipType::Kite, ShipImageConditions::GoldAmount, 5, true, false));
  SkinsWorld w(catalogue);
  // Enough for the price of 5, so a wrong charge would show as 95.
  w.Open([](SkinsWorld& s) { s.gold->goldCount = 100; });
  w.Select(1);
  EXPECT_EQ(w.LockedText(), "Skin Unlocked");
  w.PressBuy();
  EXPECT_TRUE(catalogue[1].isEquipped);
  EXPECT_FALSE(catalogue[0].isEquipped);
  EXPECT_EQ(w.manager->currentSkin, 0);
  EXPECT_EQ(w.gold->goldCount, 100) << "nothing to buy";
}

// The first frame lays the screen out round by round, and each round clears every picture again,
// so only the current glider's mark (equipped and unlocked) and the last glider's marks remain;
// the status line and the button are those of the glider in focus, the equipped one.
TEST_F(SkinsManagerTest, TheLayoutKeepsLabelsOfAllAndMarksOfTheLastAndTheCurrentGlider) {
  // One glider for each role: equipped and current, owned but neither current nor last, and locked
  // in last place.
  std::vector<Glider> catalogue = {MakeGlider(ShipType::normalShip, ShipImageConditions::Levels, 0, true, true),
                                   MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 3, true, false),
                                   MakeGlider(ShipType::UFO, ShipImageConditions::GoldAmount, 250)};
  SkinsWorld w(catalogue);
  w.Open();
  EXPECT_TRUE(w.Framed(0));
  EXPECT_EQ(w.Picture(0).color, kEquipped);
  EXPECT_FALSE(w.Framed(1));
  EXPECT_EQ(w.Picture(1).color, SkinsWorld::kUnselected);
  EXPECT_EQ(w.Label(0), "SOLD");
  EXPECT_EQ(w.Label(1), "SOLD");
  EXPECT_EQ(w.Label(2), "");
  EXPECT_FALSE(w.BadgeVisible(0));
  EXPECT_FALSE(w.BadgeVisible(1));
  EXPECT_TRUE(w.BadgeVisible(2));
  EXPECT_EQ(w.LockedText(), "Skin Equipped") << "the equipped glider's line, not the last glider's";
  EXPECT_EQ(w.ButtonText(), "Equipped") << "the focus starts on glider 0";

  // A stored current glider that is not equipped loses the marks the first frame gave it.
  std::vector<Glider> again = catalogue;
  // Works on a copy, so the flags of the two worlds stay apart.
  SkinsWorld stored(again);
  stored.Open([](SkinsWorld& s) {
    // The record has no glider entries, so the catalogue's flags stand: glider 0 is equipped and
    // glider 1 merely unlocked.
    game::Skins skins;
    skins.currentSkin = 1;
    Store(*s.e, skins);
    // The file is read only when this key exists, so a test that stores a record must set both.
    engine::Prefs::SetInt(game::PrefKeys::SkinsManager, 20);
  });
  EXPECT_EQ(stored.manager->currentSkin, 1);
  EXPECT_FALSE(stored.Framed(1));
  EXPECT_FALSE(stored.Framed(0)) << "glider 0 is not the current one";
}

// A saved entry counts only if its model equals the catalogue's at the same index. In "Reordered"
// the Kite is saved at 0, where normalShip stands, so the Kite at index 1 stays locked. The fourth
// entry of "Longer" has no counterpart and is dropped, and gliders without a saved entry keep
// their flags.
TEST_F(SkinsManagerTest, SavedGlidersApplyByPositionWhereTheModelAgrees) {
  using Item = game::SaveGameItem;
  const struct {
    const char* name;
    std::vector<Item> saved;
    // StarCraft_04 at index 2 starts locked, and "Longer" even saves it with both flags false, yet
    // it ends unlocked in every case.
    std::vector<bool> unlocked;  // per catalogue entry afterwards
  } cases[] = {
      {"Shorter", {{ShipType::normalShip, true, true}}, {true, false, true}},
      {"Longer",
       {{ShipType::normalShip, false, true},
        {ShipType::Kite, true, true},
        {ShipType::StarCraft_04, false, false},
        {ShipType::UFO, true, true}},
       {true, true, true}},
      {"Reordered", {{ShipType::Kite, true, true}, {ShipType::normalShip, true, true}}, {true, false, true}},
      {"Empty", {}, {true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Glider> catalogue = {MakeGlider(ShipType::normalShip, ShipImageConditions::Levels, 0, true, true),
                                     MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 3),
                                     MakeGlider(ShipType::StarCraft_04, ShipImageConditions::GoldAmount, 900)};
    SkinsWorld w(catalogue);
    w.Open([&](SkinsWorld& s) {
      Store(*s.e, game::Skins{2, c.saved});
      engine::Prefs::SetInt(game::PrefKeys::SkinsManager, 20);
    });
    for (std::size_t i = 0; i < catalogue.size(); ++i) EXPECT_EQ(catalogue[i].isUnlocked, c.unlocked[i]) << i;
    // The stored index is taken over even when no entry applies, as in "Empty".
    EXPECT_EQ(w.manager->currentSkin, 2);
  }
}

// Before any save the current glider comes from "CurrentBall", which nothing in the game writes.
TEST_F(SkinsManagerTest, TheFirstCurrentSkinComesFromTheCurrentBallKey) {
  auto catalogue = CatalogueWith(MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 3, true, true));
  // Leaves the Kite as the only equipped glider, so the frame checked below belongs to the glider
  // the key names.
  catalogue[0].isEquipped = false;
  SkinsWorld w(catalogue);
  w.Open([](SkinsWorld&) { engine::Prefs::SetInt(game::PrefKeys::CurrentBall, 1); });
  EXPECT_EQ(w.manager->currentSkin, 1);
  EXPECT_TRUE(w.Framed(1)) << "equipped and unlocked, so marked again after the layout";
  EXPECT_EQ(w.Picture(1).color, kEquipped);
}

TEST_F(SkinsManagerTest, WithoutAnEntryAtTheCurrentSkinTheFileStaysButTheMarkerIsSet) {
  auto catalogue = CatalogueWith(MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 3));
  SkinsWorld w(catalogue);
  w.Open();
  Store(*w.e, game::Skins{9, {}});
  // The catalogue ends at index 2, so 9 names no glider. SaveGame is called directly because no
  // press is involved.
  w.manager->currentSkin = 9;
  w.manager->SaveGame();
  EXPECT_EQ(Stored<game::Skins>(*w.e)->currentSkin, 9);
  EXPECT_TRUE(engine::Prefs::HasKey(game::PrefKeys::SkinsManager));
}

}  // namespace
