#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/UiLooks.h"
#include "engine/scene/DataLibrary.h"
#include "engine/ui/Widget.h"
#include "game/craft/Ship.h"
#include "game/craft/ShipRotation.h"
#include "game/progress/LevelManager.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/progress/gliders/GliderCatalogue.h"
#include "game/progress/gliders/ShipImageSelect.h"
#include "game/progress/gliders/ShipSelectManager.h"
#include "game/progress/gliders/SkinsManager.h"
#include "game/progress/gliders/UnlockRules.h"
#include "support/RunGame.h"

// The glider catalogue as shipped: what a player can reach and fly. These hold for any future
// catalogue, so that an edit of the data cannot leave a glider out of reach or a list out of step.
namespace {

using game::Glider;
using game::ShipImageConditions;
using game::ShipType;
using nlohmann::json;

// The catalogue's entries as written in the data file, before any code sets a flag.
json WrittenGliders() {
  const std::filesystem::path file = std::filesystem::path(UPDRAFT_DATA_DIR) / "templates" / "gliders.json";
  return json::parse(testing_support::ReadFile(file))["GliderCatalogue"]["components"][0]["gliders"];
}

class ShippedCatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { progress_testing::RegisterAll(); }

  void SetUp() override {
    engine::DataLibrary library;
    library.LoadDirectory(UPDRAFT_DATA_DIR);
    engine_ = std::make_unique<testing_support::TestEngine>(std::move(library));
    (*engine_)->LoadNow("Game");
    engine_->Frames(1);
    ASSERT_TRUE(game::ShipSelectManager::Instance);
    gliders_ = game::ShipSelectManager::Instance->gliders;
    ASSERT_NE(gliders_, nullptr);
    ships_ = game::ShipSelectManager::Instance->ships;
  }

  const std::vector<Glider>& Gliders() const { return *gliders_; }

  std::unique_ptr<testing_support::TestEngine> engine_;
  const std::vector<Glider>* gliders_ = nullptr;
  std::vector<const engine::Template*> ships_;
};

TEST_F(ShippedCatalogueTest, EveryModelIsListedOnceAndOnlyTheFirstGliderIsOwnedAtTheStart) {
  std::set<ShipType> models;
  for (const Glider& g : Gliders()) models.insert(g.shipType);
  EXPECT_EQ(Gliders().size(), 18u);
  EXPECT_EQ(models.size(), Gliders().size()) << "a model listed twice";
  EXPECT_EQ(models.size() == 18 ? static_cast<int>(*models.rbegin()) - static_cast<int>(*models.begin()) : -1, 17)
      << "one glider per model, normalShip to StarCraft_06";

  // As written: the first glider owned and flown, every other flag clear, the always-available
  // model's too (the code unlocks it).
  const json written = WrittenGliders();
  ASSERT_EQ(written.size(), Gliders().size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(written[i].dump());
    EXPECT_EQ(written[i].value("isUnlocked", false), i == 0);
    EXPECT_EQ(written[i].value("isEquipped", false), i == 0);
  }
  // As loaded: the always-available model is unlocked as well, and nothing else changed.
  for (std::size_t i = 0; i < Gliders().size(); ++i) {
    const Glider& g = Gliders()[i];
    EXPECT_EQ(g.isUnlocked, i == 0 || g.shipType == game::kAlwaysUnlocked) << i;
    EXPECT_EQ(g.isEquipped, i == 0) << i;
  }
}

// Each condition is met by playing on: levels and distances rise along the catalogue, gold prices
// rise, and every glider that is earned rather than bought is earned by some player the game can
// make: levels have no end, but a best distance never passes the longest level, since a run's
// distance stops counting when its level is complete.
TEST_F(ShippedCatalogueTest, TheUnlockPathMixesTheConditionsAndEachStepCanBeReached) {
  const game::LevelManager* level = game::LevelManager::Instance.Get();
  ASSERT_NE(level, nullptr);
  constexpr std::int32_t kFarLevel = 1000;
  std::int32_t longestRun = 0;
  for (std::int32_t l = 1; l <= kFarLevel; ++l) longestRun = std::max(longestRun, level->DetermineLevelLength(l));

  std::map<ShipImageConditions, std::vector<std::int32_t>> thresholds;
  for (std::size_t i = 1; i < Gliders().size(); ++i) {
    const Glider& g = Gliders()[i];
    if (g.shipType == game::kAlwaysUnlocked) continue;
    SCOPED_TRACE("glider " + std::to_string(i) + " " + std::string(game::EnumValueName(g.shipType)));
    thresholds[g.shipCondition].push_back(g.conditionLength);
    if (g.shipCondition == ShipImageConditions::GoldAmount) {
      EXPECT_GT(g.conditionLength, 0) << "a free purchase";
      continue;
    }
    EXPECT_FALSE(game::ConditionMet(g.shipCondition, g.conditionLength, 1, 0)) << "owned from the start";
    EXPECT_TRUE(game::ConditionMet(g.shipCondition, g.conditionLength, kFarLevel, longestRun))
        << "no player ever earns it: the best distance stays at most " << longestRun;
  }
  for (ShipImageConditions c : {ShipImageConditions::Levels, ShipImageConditions::Distance, ShipImageConditions::GoldAmount}) {
    SCOPED_TRACE(std::string(game::EnumValueName(c)));
    ASSERT_TRUE(thresholds.count(c)) << "no glider of this condition";
    const std::vector<std::int32_t>& n = thresholds[c];
    EXPECT_TRUE(std::is_sorted(n.begin(), n.end()) && std::adjacent_find(n.begin(), n.end()) == n.end())
        << "thresholds rise along the catalogue";
  }
}

// The screen reads picture i, label i, badge i and record i together, and the status line and the
// buy button go by the picture's condition: each must be its record's.
TEST_F(ShippedCatalogueTest, EachPictureOfTheGliderScreenShowsItsRecordsConditionAndPicture) {
  (*engine_)->LoadNow("Skins");
  engine_->Frames(1);
  const game::SkinsManager* screen = game::SkinsManager::Instance.Get();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->skins.size(), Gliders().size());
  for (std::size_t i = 0; i < Gliders().size(); ++i) {
    SCOPED_TRACE("picture " + std::to_string(i));
    engine::Image* picture = screen->skins[i].Get();
    ASSERT_NE(picture, nullptr);
    const game::ShipImageSelect* select = picture->GetGameObject().GetComponent<game::ShipImageSelect>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->shipCondition, Gliders()[i].shipCondition);
    EXPECT_EQ(select->conditionLength, Gliders()[i].conditionLength);
    std::vector<engine::Image*> images;
    picture->GetGameObject().GetComponentsInChildren<engine::Image>(images);
    const bool shown = std::any_of(images.begin(), images.end(),
                                   [&](const engine::Image* im) { return im->sprite == Gliders()[i].gliderImg; });
    EXPECT_TRUE(shown) << "the picture shows " << Gliders()[i].gliderImg << ", as the new-glider notice does";
    // A locked glider's card states its own condition as its status line does: the levels to pass,
    // the distance to beat or the price.
    const engine::Text* label = screen->gliderCostStatusList[i].Get();
    ASSERT_NE(label, nullptr);
    const Glider& g = Gliders()[i];
    if (g.isUnlocked || g.shipCondition == ShipImageConditions::Skins) continue;
    EXPECT_NE(label->text.find(std::to_string(g.conditionLength)), std::string::npos) << "the card reads " << label->text;
  }
}

// Each picture is drawn from the vector shape of its own glider: the shape that banks on the craft
// that flies; no two pictures look alike.
TEST_F(ShippedCatalogueTest, EachGlidersPictureIsDrawnFromItsOwnCraftsShape) {
  ASSERT_EQ(ships_.size(), Gliders().size());
  // One craft at a time: a second one would give way to the registered craft.
  (*engine_)->LoadNow("Skins");
  engine_->Frames(1);
  std::set<std::uint64_t> looks;
  for (std::size_t i = 0; i < Gliders().size(); ++i) {
    SCOPED_TRACE(Gliders()[i].gliderImg);
    const engine::UiLooks::Look* picture = engine::UiLooks::Find(Gliders()[i].gliderImg);
    ASSERT_NE(picture, nullptr) << "the picture's name draws a shape";
    engine::GameObject* craft = engine::Instantiate(ships_[i], {0, -40, 0});
    ASSERT_NE(craft, nullptr);
    const game::ShipRotation* banking = craft->GetComponentInChildren<game::ShipRotation>();
    ASSERT_NE(banking, nullptr);
    const engine::ShapeRenderer* flown = banking->GetGameObject().GetComponent<engine::ShapeRenderer>();
    ASSERT_NE(flown, nullptr);
    EXPECT_EQ(picture->shape.LookHash(), flown->LookHash()) << "the picture of " << ships_[i]->name;
    looks.insert(picture->shape.LookHash());
    engine::Destroy(craft);
    engine_->Frames(1);
  }
  EXPECT_EQ(looks.size(), Gliders().size());
}

// The ring follows the picture last tapped, the glider the buy button acts on.
TEST_F(ShippedCatalogueTest, TheGliderScreenRingsTheTappedPicture) {
  (*engine_)->LoadNow("Skins");
  engine_->Frames(2);
  const game::SkinsManager* screen = game::SkinsManager::Instance.Get();
  ASSERT_NE(screen, nullptr);
  engine::GameObject* ring = nullptr;
  for (engine::GameObject* root : engine_->World().Roots())
    if (root->Name() == "SkinsCanvas") ring = root->Find("FocusRing");
  ASSERT_NE(ring, nullptr);
  const auto ringed = [&](std::size_t i) {
    const engine::WidgetRect r = ring->GetComponent<engine::Image>()->Rect();
    const engine::WidgetRect p = screen->skins[i]->Rect();
    return r.x < p.x && r.y < p.y && r.x + r.width > p.x + p.width && r.y + r.height > p.y + p.height &&
           r.width - p.width < 40;
  };
  EXPECT_TRUE(ringed(0)) << "the first picture has the focus at the start";
  game::ShipImageSelect* third = screen->skins[3]->GetGameObject().GetComponent<game::ShipImageSelect>();
  third->isPressed = true;
  engine_->Frames(2);
  third->isPressed = false;
  EXPECT_EQ(screen->focus, 3);
  EXPECT_TRUE(ringed(3));
  EXPECT_FALSE(ringed(0));
}

// Every glider flies: a craft of its own with a banking visual child, a hit box and handling that
// differ from the others but stay within the range every glider was flown through the first level
// with.
TEST_F(ShippedCatalogueTest, EachGliderHasItsOwnCraftLookAndHandlingWithinFairLimits) {
  const std::vector<const engine::Template*>& ships = ships_;
  ASSERT_EQ(ships.size(), Gliders().size());
  // One craft at a time: a second one would give way to the registered craft.
  (*engine_)->LoadNow("Skins");
  engine_->Frames(1);
  ASSERT_FALSE(game::Ship::Instance);
  std::set<std::tuple<float, float, float>> handlings;
  std::set<std::uint64_t> looks;
  std::set<const engine::Template*> templates;
  for (std::size_t i = 0; i < ships.size(); ++i) {
    SCOPED_TRACE("craft " + std::to_string(i));
    ASSERT_NE(ships[i], nullptr);
    templates.insert(ships[i]);
    engine::GameObject* craft = engine::Instantiate(ships[i], {0, -40, 0});
    ASSERT_NE(craft, nullptr);
    const game::Ship* ship = craft->GetComponent<game::Ship>();
    ASSERT_NE(ship, nullptr);
    EXPECT_GE(ship->moveSpeed, 4.5f);
    EXPECT_LE(ship->moveSpeed, 6.0f);
    EXPECT_GE(ship->strafeSpeed, 7.0f);
    EXPECT_LE(ship->strafeSpeed, 11.0f);
    EXPECT_GE(ship->timeToMove, 5.0f);
    EXPECT_LE(ship->timeToMove, 9.0f);
    handlings.insert({ship->moveSpeed, ship->strafeSpeed, ship->timeToMove});

    const engine::BoxCollider2D* box = craft->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    const engine::Vector2 size = box->size.Get();
    EXPECT_GE(size.x, 0.3f);
    EXPECT_LE(size.x, 0.5f) << "wider than any glider flown through the first level";
    EXPECT_GE(size.y, 0.3f);
    EXPECT_LE(size.y, 0.6f);

    const game::ShipRotation* banking = craft->GetComponentInChildren<game::ShipRotation>();
    ASSERT_NE(banking, nullptr);
    EXPECT_NE(&banking->GetGameObject(), craft) << "the banking turns a visual child, never the craft";
    const engine::ShapeRenderer* look = banking->GetGameObject().GetComponent<engine::ShapeRenderer>();
    ASSERT_NE(look, nullptr) << "the banking child is what is drawn";
    looks.insert(look->LookHash());
    engine::Destroy(craft);
    engine_->Frames(1);
  }
  EXPECT_EQ(templates.size(), ships.size()) << "two gliders share a craft";
  EXPECT_EQ(handlings.size(), ships.size()) << "two gliders handle alike";
  EXPECT_EQ(looks.size(), ships.size()) << "two gliders look alike";
}

}  // namespace
