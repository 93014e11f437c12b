/*
 * Tests the glider side of the game screen: which craft is flown, where a continue puts it, which
 * glider the notice announces and what the reset wipes. GameScreen keeps one engine for its whole
 * life; each Load drops the previous objects, runs a seed that may write saves and keys, builds
 * and wires the managers, then runs one frame. The catalogue belongs to the test and outlives a
 * load, so results show in the objects, in the catalogue's flags and in the stored files. One
 * index ties together craft templates, saved items and the announced glider.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/runtime/Prefs.h"
#include "engine/ui/Widget.h"
#include "game/craft/CameraFollow.h"
#include "game/progress/LevelManager.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/progress/challenges/Challenges.h"
#include "game/progress/gliders/NewGliderUnlocked.h"
#include "game/progress/gliders/ResetButton.h"
#include "game/progress/gliders/BuyBtn.h"
#include "game/progress/gliders/ShipImageSelect.h"
#include "game/progress/gliders/ShipSelectManager.h"
#include "game/progress/gliders/SkinsWorld.h"
#include "game/save/PrefKeys.h"
#include "game/session/GameManager.h"

namespace {

using game::Glider;
using game::ShipImageConditions;
using game::ShipType;
using glider_testing::MakeGlider;
using progress_testing::Store;
using progress_testing::Stored;

// Craft templates named after their place in the catalogue: "Craft0", "Craft1", ...
engine::DataLibrary CraftLibrary(int count) {
  engine::DataLibrary library;
  for (int i = 0; i < count; ++i)
    library.AddTemplate("Craft" + std::to_string(i), {{"name", "Craft" + std::to_string(i)}});
  // The screens hold no objects, so loading one by name changes the active screen without creating
  // managers of its own.
  library.AddScreen("Skins", {{"objects", nlohmann::json::array()}});
  library.SetBuildList({"Splash", "Game", "Skins"});
  library.AddScreen("Splash", {{"objects", nlohmann::json::array()}});
  library.AddScreen("Game", {{"objects", nlohmann::json::array()}});
  return library;
}

// The game screen's glider side: the session controller, the level progression, the camera, the
// equipped-glider manager over a catalogue the test owns, and the new-glider notice with its panel.
class GameScreen {
 public:
  // The catalogue is held by reference and must outlive the screen. Its size fixes the number of
  // craft templates, so gliders added afterwards would have none.
  explicit GameScreen(std::vector<Glider>& catalogue)
      : catalogue_(catalogue), e_(CraftLibrary(static_cast<int>(catalogue.size()))) {}

  template <class Seed>
  void Load(Seed seed) {
    engine::World& w = e_.World();
    w.DestroySceneObjects();
    w.EndFrame();
    // The seed runs before the managers exist and before the first frame, so whatever they read at
    // their start is already stored.
    seed();
    session = Make<game::GameManager>("Session");
    level = Make<game::LevelManager>("Level");
    select = Make<game::ShipSelectManager>("ShipSelect");
    // The manager works on the test's own vector, so an unlock made during one load is still there
    // in the next.
    select->gliders = &catalogue_;
    for (std::size_t i = 0; i < catalogue_.size(); ++i)
      select->ships.push_back(e_->Library().FindTemplate("Craft" + std::to_string(i)));
    camera = w.CreateObject("Camera");
    camera->AddComponent<game::CameraFollow>();
    panel = w.CreateObject("Panel");
    // Hidden before the first frame, so a visible panel afterwards proves that the notice opened
    // it.
    panel->SetActive(false);
    picture = w.CreateObject("Picture", panel)->AddComponent<engine::Image>();
    equip = w.CreateObject("Equip", panel)->AddComponent<game::BuyBtn>();
    notice = Make<game::NewGliderUnlocked>("Notice");
    notice->gliderUnlockedPanel = panel;
    notice->gliderImage = picture;
    notice->equipBtn = equip;
    // The references above have to be set by now, since this frame is the first in which the
    // components run.
    e_.Frames(1);
  }
  void Load() {
    Load([] {});
  }

  engine::Engine& E() { return *e_; }
  void Frames(int n) { e_.Frames(n); }

  // Set anew by each Load. A pointer copied from an earlier load refers to an object that has been
  // destroyed.
  game::GameManager* session = nullptr;
  game::LevelManager* level = nullptr;
  game::ShipSelectManager* select = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Image* picture = nullptr;
  game::BuyBtn* equip = nullptr;
  game::NewGliderUnlocked* notice = nullptr;

 private:
  template <class T>
  T* Make(const char* name) {
    return e_.World().CreateObject(name)->AddComponent<T>();
  }
  std::vector<Glider>& catalogue_;
  testing_support::TestEngine e_;
};

class GameScreenGlidersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { progress_testing::RegisterAll(); }
};

// Index 0 is owned and equipped, index 1 needs 3 levels, index 2 costs 250 gold. The vector is
// returned by value, so a test may change its flags freely.
std::vector<Glider> ThreeGliders() {
  return {MakeGlider(ShipType::normalShip, ShipImageConditions::Levels, 0, true, true),
          MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 3),
          MakeGlider(ShipType::UFO, ShipImageConditions::GoldAmount, 250)};
}

TEST_F(GameScreenGlidersTest, TheLastStoredGliderThatIsUnlockedAndEquippedIsFlown) {
  using Item = game::SaveGameItem;
  // A saved item reads model, equipped, unlocked. Without the marker key the file is ignored: the
  // same two items give craft 0 in FileWithoutMarker and craft 1 in OneEquipped. The last case
  // equips index 3 while the templates end at Craft2, so no craft is made.
  const struct {
    const char* name;
    bool marker;
    std::vector<Item> saved;
    int flown;  // -1: no craft
  } cases[] = {
      {"NothingStored", false, {}, 0},
      {"FileWithoutMarker", false, {{ShipType::normalShip, false, true}, {ShipType::Kite, true, true}}, 0},
      {"OneEquipped", true, {{ShipType::normalShip, false, true}, {ShipType::Kite, true, true}}, 1},
      {"TwoEquippedTheLastWins",
       true,
       {{ShipType::normalShip, true, true}, {ShipType::Kite, true, true}, {ShipType::UFO, true, true}},
       2},
      {"EquippedButLockedDoesNotCount", true, {{ShipType::normalShip, true, true}, {ShipType::Kite, true, false}}, 0},
      {"BeyondTheTemplates",
       true,
       {{ShipType::normalShip, false, true},
        {ShipType::Kite, false, true},
        {ShipType::UFO, false, true},
        {ShipType::RocketShip, true, true}},
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto catalogue = ThreeGliders();
    GameScreen s(catalogue);
    s.Load([&] {
      // The 7 is no valid place in these lists, so the craft can't have been picked by that
      // number; the item flags decide.
      Store(s.E(), game::Skins{7, c.saved});
      if (c.marker) engine::Prefs::SetInt(game::PrefKeys::SkinsManager, 20);
    });
    const engine::GameObject* craft = s.select->currentShip.Get();
    if (c.flown < 0) {
      EXPECT_EQ(craft, nullptr);
      continue;
    }
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->Name(), "Craft" + std::to_string(c.flown));
    EXPECT_EQ(craft->GetTransform().Position(), (engine::Vector3{0, -1.5f, 0}));
    EXPECT_TRUE(craft->ActiveSelf());
    // Holds for TwoEquippedTheLastWins too: three items are marked equipped there, yet a single
    // craft is made.
    EXPECT_EQ(s.select->currentShips.size(), 1u);
    EXPECT_TRUE(catalogue[0].isEquipped) << "the catalogue's flags are not touched";
  }
}

TEST_F(GameScreenGlidersTest, AGrantedContinuePutsTheCraftBackUnderTheCamera) {
  auto catalogue = ThreeGliders();
  GameScreen s(catalogue);
  s.Load();
  engine::GameObject* craft = s.select->currentShip.Get();
  ASSERT_NE(craft, nullptr);
  craft->GetTransform().SetPosition({-1, 30, 0.5f});
  craft->SetActive(false);
  s.camera->GetTransform().SetPosition({0.75f, 42, -10});
  // These frames run without the flag, to show that an inactive craft is not brought back by time
  // alone.
  s.Frames(2);
  EXPECT_FALSE(craft->ActiveSelf()) << "no continue granted yet";
  s.session->isContinuing = true;
  s.Frames(1);
  EXPECT_TRUE(craft->ActiveSelf());
  // x comes from the camera, y is the camera's 42 less 1.5, and z stays the craft's own 0.5.
  EXPECT_EQ(craft->GetTransform().Position(), (engine::Vector3{0.75f, 40.5f, 0.5f}));
}

// A player on level 6 with two locked level gliders: one announcement per load, first the N = 3
// glider, on the next load the N = 5 one; the unlock lives in memory only.
TEST_F(GameScreenGlidersTest, TheNoticeAnnouncesOneQualifyingGliderPerLoad) {
  // The gold glider costs 0 and stands before the level gliders, so a notice that went by price or
  // by place alone would pick index 1.
  std::vector<Glider> catalogue = {MakeGlider(ShipType::normalShip, ShipImageConditions::Levels, 0, true, true),
                                   MakeGlider(ShipType::UFO, ShipImageConditions::GoldAmount, 0),
                                   MakeGlider(ShipType::Kite, ShipImageConditions::Levels, 3),
                                   MakeGlider(ShipType::TowerShip, ShipImageConditions::Levels, 5),
                                   MakeGlider(ShipType::RocketShip, ShipImageConditions::Distance, 100)};
  GameScreen s(catalogue);
  const auto seed = [&] {
    engine::Prefs::SetInt(game::PrefKeys::Levels, 20);
    Store(s.E(), game::LevelData{6, 0, 0});
  };
  s.Load(seed);
  EXPECT_TRUE(s.panel->ActiveSelf());
  EXPECT_EQ(s.notice->unlockedSkin, 2);
  EXPECT_EQ(s.picture->sprite, catalogue[2].gliderImg);
  EXPECT_TRUE(catalogue[2].isUnlocked);
  EXPECT_FALSE(catalogue[3].isUnlocked);
  EXPECT_FALSE(catalogue[1].isUnlocked) << "gold gliders are bought, never announced";
  EXPECT_FALSE(Stored<game::Skins>(s.E())) << "nothing is written by the announcement";

  // Same stored level, but index 2 is now unlocked in the shared catalogue, so the search moves on
  // to index 3.
  s.Load(seed);
  EXPECT_EQ(s.notice->unlockedSkin, 3);
  EXPECT_TRUE(catalogue[3].isUnlocked);
  EXPECT_FALSE(catalogue[4].isUnlocked) << "the best distance is 0";
}

// The equip control opens the glider screen and stores the catalogue with the announced glider as
// current: unlocked, not yet equipped, and without the marker key.
TEST_F(GameScreenGlidersTest, TheNoticesEquipButtonStoresTheGliderAndOpensTheGliderScreen) {
  auto catalogue = ThreeGliders();
  GameScreen s(catalogue);
  s.Load([&] {
    engine::Prefs::SetInt(game::PrefKeys::Levels, 20);
    Store(s.E(), game::LevelData{4, 0, 0});
  });
  ASSERT_TRUE(s.panel->ActiveSelf());
  // Stands in for a tap: the flag is set by hand and the next frame acts on it.
  s.equip->isPressed = true;
  s.Frames(1);
  EXPECT_EQ(s.E().ActiveScreenName(), "Skins");
  const auto saved = Stored<game::Skins>(s.E());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->currentSkin, 1);
  EXPECT_EQ(saved->gliderShips[1], (game::SaveGameItem{ShipType::Kite, false, true}));
  // Announcing a glider does not unequip the one in use, so the stored file still has index 0
  // equipped.
  EXPECT_EQ(saved->gliderShips[0], (game::SaveGameItem{ShipType::normalShip, true, true}));
  EXPECT_FALSE(engine::Prefs::HasKey(game::PrefKeys::SkinsManager));
}

TEST_F(GameScreenGlidersTest, TheResetDeletesFilesAndKeysAndRestoresTheStartingCatalogue) {
  std::vector<Glider> catalogue = ThreeGliders();
  catalogue.push_back(MakeGlider(ShipType::StarCraft_04, ShipImageConditions::GoldAmount, 900));
  // The flags are set opposite to the starting state, so the checks below can't pass unless the
  // reset rewrites them. Index 3 is made without the unlocked flag and must still end up unlocked.
  catalogue[0].isEquipped = false;
  catalogue[1].isUnlocked = catalogue[1].isEquipped = true;
  catalogue[2].isUnlocked = true;
  GameScreen s(catalogue);
  // Loading comes before the stores, so the files reach the reset as written, and the
  // equipped-glider manager exists, through which the reset gets at the catalogue.
  s.Load();
  Store(s.E(), game::LevelData{9, 0, 500});
  Store(s.E(), game::GoldAmount{300, 0, 12});
  Store(s.E(), game::Skins{1, {}});
  Store(s.E(), game::ChallengeData{});
  Store(s.E(), game::ChallengeTotalsData{1, 2, 3, 4});
  Store(s.E(), game::GameStatsData{});
  for (const char* key : {"Levels", "Distance", "SkinsManager", "DeathCount", "HasRated"})
    engine::Prefs::SetInt(key, 1);

  for (int press = 0; press < 2; ++press) {  // the second finds nothing left to delete
    SCOPED_TRACE(press);
    game::ResetButton::DeleteAllSavedData();
    // Walks the game's own lists of files and keys, so a name added there is checked here too. It
    // proves a deletion only if the setup above also writes that file or key.
    for (std::string_view file : game::SaveFileNames) EXPECT_FALSE(s.E().Data().Exists(file)) << file;
    for (const auto& key : game::AllPrefKeys) EXPECT_FALSE(engine::Prefs::HasKey(key.key)) << key.key;
    EXPECT_TRUE(catalogue[0].isUnlocked && catalogue[0].isEquipped);
    EXPECT_FALSE(catalogue[1].isUnlocked || catalogue[1].isEquipped);
    EXPECT_FALSE(catalogue[2].isUnlocked);
    EXPECT_TRUE(catalogue[3].isUnlocked) << "the always available glider";
    EXPECT_FALSE(catalogue[3].isEquipped);
  }
}

TEST_F(GameScreenGlidersTest, WithoutAnEquippedGliderManagerTheResetLeavesTheCatalogue) {
  std::vector<Glider> catalogue = ThreeGliders();
  // Marks a glider that a catalogue reset would lock again, so the last check can tell whether the
  // flags were touched.
  catalogue[1].isUnlocked = true;
  glider_testing::SkinsWorld skins(catalogue);
  skins.Open();
  // The gold file shows that the reset did run: it goes, while the catalogue stays.
  Store(*skins.e, game::GoldAmount{300, 0, 12});
  game::ResetButton::DeleteAllSavedData();
  EXPECT_FALSE(skins.e->Data().Exists(game::GoldAmountFileName));
  EXPECT_TRUE(catalogue[1].isUnlocked);
}

// The yes button hides the panel, resets, and loads the game screen afresh.
TEST_F(GameScreenGlidersTest, YesResetsAndReloadsTheGameScreen) {
  auto catalogue = ThreeGliders();
  GameScreen s(catalogue);
  s.Load();
  engine::World& w = s.E().GetWorld();
  engine::GameObject* confirm = w.CreateObject("AreYouSure");
  confirm->SetActive(false);
  auto* yes = w.CreateObject("Yes", confirm)->AddComponent<game::Yes>();
  auto* reset = w.CreateObject("Reset")->AddComponent<game::ResetButton>();
  reset->areYouSurePanel = confirm;
  reset->yesButton = yes;
  // Pressing reset merely opens the question; the gold file stored next is deleted after yes is
  // pressed.
  reset->OnPointerDown();
  EXPECT_TRUE(confirm->ActiveSelf());
  Store(s.E(), game::GoldAmount{300, 0, 12});
  yes->isPressed = true;
  s.Frames(1);
  EXPECT_FALSE(s.E().Data().Exists(game::GoldAmountFileName));
  EXPECT_EQ(s.E().ActiveScreenName(), "Game") << "a fresh load of the game screen";
  // The library's "Game" screen has no objects, so nothing sets the instance again after the
  // reload.
  EXPECT_FALSE(game::ShipSelectManager::Instance) << "the screen's managers are gone with the old load";
}

}  // namespace
