/*
 * Plays scripted sessions of the game and checks the JSON state they dump. The tests write save
 * files, and some also preferences, into a temporary player directory before RunGame starts the
 * game on it. The script is text, one command a line: taps, waits, and "dump" commands that write
 * a snapshot into a separate work directory. Mark reads those snapshots back once the run has
 * ended, while run.dump holds the state at its end. Progress passes from one run to the next only
 * through the player directory. Indices, prices and craft names come from the shipped data files.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/DyingFileSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ProgressErase.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveFiles.h"
#include "support/QuietLog.h"
#include "support/RunGame.h"

namespace {

using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;

// The short label on each card says what the caption of its locked glider says.
std::string ShortLabel(const json& glider) {
  // The number is read before the condition is looked at, so each glider passed in needs an
  // integer "conditionLength"; the conversion throws on any other type.
  const std::string n = std::to_string(glider["conditionLength"].get<int>());
  if (glider["shipCondition"] == "Levels") return "Pass " + n;
  if (glider["shipCondition"] == "Distance") return "Over " + n + " M";
  // What is neither "Levels" nor "Distance" is labelled as a price: a "GoldAmount" glider with
  // length 250 gives "250 gold". A new kind of condition would land here too.
  return n + " gold";
}

// A player some way into the game: level 4, 500 gold, the second glider bought and equipped.
void SeedProgress(const std::filesystem::path& dataDir) {
  auto dir = engine::DataDirectory::Open(dataDir);
  // A failed ASSERT in this helper leaves only the helper. The calling test goes on with whatever
  // was written so far, so its later checks of the seeded values matter.
  ASSERT_TRUE(dir);
  ASSERT_TRUE(game::WriteSaveFile(*dir, game::LevelData{4, 0, 300}));
  ASSERT_TRUE(game::WriteSaveFile(*dir, game::GoldAmount{500, 0, 40}));
  using game::ShipType;
  // The leading 1 is the equipped glider's place in the list, and must agree with the flags: each
  // entry is the ship type, whether it is equipped, whether it is unlocked. Here glider 0 is owned
  // but not equipped.
  ASSERT_TRUE(game::WriteSaveFile(
      *dir, game::Skins{1, {{ShipType::normalShip, false, true}, {ShipType::shadedShip, true, true}}}));
  ASSERT_TRUE(game::WriteSaveFile(*dir, game::ChallengeTotalsData{5, 1, 700, 2}));
  // The preferences live in the same directory as the save files, so a reset has two kinds of
  // state to remove: the files above and the keys below.
  engine::PreferenceStore prefs(dataDir / engine::PreferenceStore::FileName);
  prefs.SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);
  prefs.SetInt(game::PrefKeys::SkinsManager, game::PrefKeys::MarkerValue);
  // Unlike the two markers this key holds a real amount, the same 700 that went into the challenge
  // totals.
  prefs.SetInt(game::PrefKeys::Distance, 700);
}

// Call this only after RunGame has returned, since the script writes the snapshot during the run.
// Text that is not valid JSON makes the parse throw, which ends the test there.
json Mark(const TempDir& work, const char* name) { return json::parse(ReadFile(work.Path() / name)); }

// The first glider of the shipped catalogue, after glider 0, whose condition is `condition`: its
// place, its threshold and the craft template flown for it.
struct ShippedGlider {
  // Stays -1 when no glider matches. Callers assert that it is not negative before they index with
  // it or build a widget name from it.
  int index = -1;
  int threshold = 0;
  // Compared with the name of the current ship in a dump, to tell which glider is really flown.
  std::string craft;
};

ShippedGlider FirstShipped(const char* condition) {
  const std::filesystem::path data = UPDRAFT_DATA_DIR;
  const json catalogue = json::parse(ReadFile(data / "templates" / "gliders.json"))["GliderCatalogue"];
  const json gliders = catalogue["components"][0]["gliders"];
  const json craft = json::parse(ReadFile(data / "screens" / "parts" / "game-craft.json"));
  ShippedGlider found;
  // The search stops at the first match because found.index is then no longer negative. It starts
  // at 1, so glider 0, the one a new player flies, can't be returned.
  for (std::size_t i = 1; i < gliders.size() && found.index < 0; ++i) {
    if (gliders[i]["shipCondition"] != condition) continue;
    found.index = static_cast<int>(i);
    found.threshold = gliders[i]["conditionLength"].get<int>();
    // The craft list is a separate file read at the same position i, so both files must keep their
    // gliders in the same order. Reordering one alone would pair a glider with another's craft.
    found.craft = craft["objects"][0]["components"][0]["ships"][i].get<std::string>();
  }
  // An ASSERT can't be used in a function that returns a value, so this only records the failure.
  // That is why the tests check the index again with ASSERT_GE.
  EXPECT_GE(found.index, 0) << "the shipped catalogue has no " << condition << " glider";
  return found;
}

// Looks at the running game's state and not at the stored files. A test that also cares about what
// is on disk checks "files" and "prefs" itself.
void ExpectFreshStart(const json& dump) {
  EXPECT_EQ(dump["screen"], "Game");
  EXPECT_EQ(dump["LevelManager"]["currentLevel"], 1);
  EXPECT_EQ(dump["CoinAccountsManager"]["goldCount"], 0);
  EXPECT_EQ(dump["ShipSelectManager"]["currentSkin"], 0);
  EXPECT_EQ(dump["ShipSelectManager"]["currentShip"]["name"], "Glider") << "glider 0 is flown";
  EXPECT_EQ(dump["ChallengeManager"]["currentTotalScoreCount"], 0);
  const json& catalogue = dump["GliderCatalogue"];
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    // One ship type counts as unlocked even for a new player, so a fresh catalogue has it open
    // besides glider 0. It is still not equipped, which the second check in the loop requires.
    const bool alwaysAvailable = catalogue[i]["shipType"] == "StarCraft_04";
    EXPECT_EQ(catalogue[i]["isUnlocked"], i == 0 || alwaysAvailable) << i;
    EXPECT_EQ(catalogue[i]["isEquipped"], i == 0) << i;
  }
}

// Reset on the start screen, confirm, then fly into the course until the craft crashes: the crash
// saves the gold of the fresh screen, not the 500 from before the reset; and the next launch also
// starts over.
TEST(GlidersEndToEnd, AResetIsNotUndoneByTheNextCrashNorByTheNextLaunch) {
  // The player directory outlives the first run on purpose: the second launch below must find
  // exactly what the crash left there.
  TempDir work, player;
  SeedProgress(player.Path());
  // Makes one script line that dumps into the work directory. The closing newline is needed
  // because the next command is appended directly; Mark later takes the same bare name.
  const auto mark = [&](const char* name) { return "dump " + (work.Path() / name).string() + "\n"; };
  // The frames between taps let the game act on one tap before the next arrives. After the reset
  // the script holds the pointer down for 20 seconds, long enough for this course and steering to
  // end in a crash.
  const auto run = RunGame(work.Path(), player.Path(),
                           "frames 2\n" + mark("before.json") +
                               // Reset is on the second page of the start screen's menu.
                               "tap SettingsButton\n"
                               "frames 1\n"
                               "tap NextPageButton\n"
                               "frames 1\n"
                               "tap ResetButton\n"
                               "frames 2\n"
                               "tap YesButton\n"
                               "frames 3\n" +
                               mark("reset.json") +
                               "tap TapToStart\n"
                               "frames 1\n"
                               "down 0.55 0.7\n"
                               "wait 20\n"
                               "up\n"
                               "frames 2\n",
                           {"--screen", "Game", "--seed", "7"});
  // Checked before any snapshot is read, as a run that failed early may have written none of them.
  // The game's error output goes into the message.
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object()) << run.errors;
  EXPECT_EQ(run.dump["log"], json::array());

  // Shows that the seeded progress was really loaded. Without this, a game that ignored the save
  // files would look freshly reset below and pass.
  const json before = Mark(work, "before.json");
  EXPECT_EQ(before["LevelManager"]["currentLevel"], 4);
  EXPECT_EQ(before["CoinAccountsManager"]["goldCount"], 500);
  EXPECT_EQ(before["ShipSelectManager"]["currentShip"]["name"], "GliderShaded");

  const json reset = Mark(work, "reset.json");
  ExpectFreshStart(reset);
  // Every key has to go, the markers included. The empty object is compared as such, so a dump
  // with no "prefs" entry, which reads as null, would fail.
  EXPECT_EQ(reset["prefs"], json::object());
  // The save files must be deleted, not rewritten with starting values.
  for (const auto& [file, state] : reset["files"].items()) EXPECT_EQ(state, "absent") << file;

  // The gold checks below only mean something if the crash happened, so the test stops here when
  // it did not.
  ASSERT_EQ(run.dump["DestroyManager"]["isDestroyed"], true) << "the run ends in a crash";
  const json& stored = run.dump["files"]["/coinAccounts.dat"]["members"];
  // The file and the running game must agree, and the amount must be under the old 500. If the
  // crash had written back a balance kept from before the reset, the second check would catch it.
  EXPECT_EQ(stored["goldCount"], run.dump["CoinAccountsManager"]["goldCount"]);
  EXPECT_LT(stored["goldCount"].get<int>(), 500) << "only what this run collected";
  // The crash stores gold but no level, so the next launch has no level file to read and begins at
  // level 1.
  EXPECT_EQ(run.dump["files"]["/levelData.dat"], "absent");

  // Same player directory, new run. ExpectFreshStart also asks for zero gold, so a seed or
  // steering that picks some up before the crash would not suit this test.
  const auto next = RunGame(work.Path(), player.Path(), "frames 3\n", {"--screen", "Game"});
  ASSERT_EQ(next.status, 0) << next.errors;
  ExpectFreshStart(next.dump);
}

// From the game screen to the glider screen: a locked level glider cannot be pressed for; the gold
// glider is bought, unlocked and equipped with one press; back on the game screen it is flown.
TEST(GlidersEndToEnd, AGliderBoughtOnTheGliderScreenIsFlownNextRun) {
  // Looked up, not written as fixed numbers, so a change of order or price in the shipped
  // catalogue does not break the test.
  const ShippedGlider levels = FirstShipped("Levels");
  const ShippedGlider gold = FirstShipped("GoldAmount");
  ASSERT_GE(levels.index, 0);
  ASSERT_GE(gold.index, 0);
  // The glider screen names its pictures after the catalogue index, so the index found above is
  // also the tap target: index 2 is "Picture2".
  const std::string levelPicture = "Picture" + std::to_string(levels.index);
  const std::string goldPicture = "Picture" + std::to_string(gold.index);
  TempDir work, player;
  {
    auto dir = engine::DataDirectory::Open(player.Path());
    ASSERT_TRUE(dir);
    // Enough for the glider with 50 left over: a price of 250 seeds 300. No skins file is written,
    // so the game starts with glider 0 equipped.
    ASSERT_TRUE(game::WriteSaveFile(*dir, game::GoldAmount{gold.threshold + 50, 0, 0}));
  }
  const auto mark = [&](const char* name) { return "dump " + (work.Path() / name).string() + "\n"; };
  // A snapshot follows each step because the next tap changes the same caption and button. The
  // final dump is taken after the return to the game screen.
  const auto run = RunGame(work.Path(), player.Path(),
                           "frames 2\n"
                           "tap OpenSkins\n"
                           "frames 2\n" +
                               mark("opened.json") +
                               "tap " + levelPicture + "\n"
                               "frames 2\n"
                               "tap BuyButton\n"
                               "frames 2\n" +
                               mark("locked.json") +
                               "tap " + goldPicture + "\n"
                               "frames 2\n" +
                               mark("selected.json") +
                               "tap BuyButton\n"
                               "frames 2\n" +
                               mark("bought.json") +
                               "tap BackToHome\n"
                               "frames 3\n",
                           {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object()) << run.errors;

  const json opened = Mark(work, "opened.json");
  EXPECT_EQ(opened["screen"], "Skins");
  EXPECT_EQ(opened["SkinsManager"]["buyBtnText"], "Equipped");
  EXPECT_EQ(opened["SkinsManager"]["pictures"][0]["framed"], true);
  EXPECT_EQ(opened["SkinsManager"]["focus"], 0) << "the screen opens on the equipped glider";
  EXPECT_EQ(opened["SkinsManager"]["lockedText"], "Skin Equipped") << "its caption, not the last glider's";
  // The starting point for the check after the purchase, where the same badge must be gone.
  EXPECT_EQ(opened["SkinsManager"]["pictures"][gold.index]["badgeVisible"], true);

  const json locked = Mark(work, "locked.json");
  EXPECT_EQ(locked["SkinsManager"]["focus"], levels.index);
  EXPECT_EQ(locked["SkinsManager"]["lockedText"], "Pass " + std::to_string(levels.threshold) + " Levels");
  EXPECT_EQ(locked["SkinsManager"]["buyBtnText"], "Locked");
  EXPECT_EQ(locked["SkinsManager"]["buyBtnAcceptsPresses"], false);
  // Nothing seeded this file, and a purchase writes it, as the last snapshot shows. Its absence is
  // therefore evidence that the tap on the locked glider's button had no effect.
  EXPECT_EQ(locked["files"]["/skinsManager.dat"], "absent") << "the press never reached the button";

  const json selected = Mark(work, "selected.json");
  EXPECT_EQ(selected["SkinsManager"]["lockedText"],
            "Purchase this skin for " + std::to_string(gold.threshold) + " Gold");
  EXPECT_EQ(selected["SkinsManager"]["buyBtnText"], "Buy");

  const json bought = Mark(work, "bought.json");
  // The price is taken exactly once: (price + 50) - price = 50. Memory and file are both checked
  // while the glider screen is still open, so the save can't be waiting for the player to leave
  // it.
  EXPECT_EQ(bought["CoinAccountsManager"]["goldCount"], 50);
  EXPECT_EQ(bought["files"]["/coinAccounts.dat"]["members"]["goldCount"], 50);
  EXPECT_EQ(bought["SkinsManager"]["lockedText"], "Skin Equipped");
  EXPECT_EQ(bought["SkinsManager"]["buyBtnText"], "Equipped");
  EXPECT_EQ(bought["SkinsManager"]["currentSkin"], gold.index);
  EXPECT_EQ(bought["GliderCatalogue"][gold.index]["isUnlocked"], true);
  EXPECT_EQ(bought["GliderCatalogue"][gold.index]["isEquipped"], true);
  // Equipping the new glider has to take the flag from the old one, or two gliders would count as
  // equipped.
  EXPECT_EQ(bought["GliderCatalogue"][0]["isEquipped"], false);
  EXPECT_EQ(bought["SkinsManager"]["pictures"][gold.index]["label"], "SOLD") << "the purchase shows at once";
  EXPECT_EQ(bought["SkinsManager"]["pictures"][gold.index]["badgeVisible"], false) << "padlock and price gone";
  const json& ships = bought["files"]["/skinsManager.dat"]["members"]["gliderShips"];
  // Indexing a JSON value that is not an array throws, so a missing file or list is reported here
  // as a plain failure first.
  ASSERT_TRUE(ships.is_array());
  EXPECT_EQ(ships[gold.index]["isEquipped"], true);
  // The test seeds no preferences, so this key was written by the game itself.
  EXPECT_EQ(bought["prefs"]["SkinsManager"], 20);

  // The choice made on one screen has to reach the other: both the stored index and the craft
  // actually flown are compared.
  EXPECT_EQ(run.dump["screen"], "Game");
  EXPECT_EQ(run.dump["ShipSelectManager"]["currentSkin"], gold.index);
  EXPECT_EQ(run.dump["ShipSelectManager"]["currentShip"]["name"], gold.craft);
  EXPECT_EQ(run.dump["log"], json::array());
}

// A player on level 7 who bought the 250-gold glider and flies it: the notice announces the glider
// of 3 levels, and its "Equip" keeps the bought one owned and flown; on the glider screen it is
// equipped, not offered for sale again.
TEST(GlidersEndToEnd, TheNoticesEquipKeepsABoughtGliderOwned) {
  const ShippedGlider earned = FirstShipped("Levels");
  const ShippedGlider bought = FirstShipped("GoldAmount");
  ASSERT_GE(earned.index, 0);
  // The list stored below runs from 0 to the bought glider. The level glider must lie inside it,
  // so that it is stored explicitly as locked and there is something left to announce.
  ASSERT_GT(bought.index, earned.index) << "the stored list below ends with the bought glider";
  TempDir work, player;
  {
    auto dir = engine::DataDirectory::Open(player.Path());
    ASSERT_TRUE(dir);
    // Level 7 is past the level glider's threshold while the list below still has that glider
    // locked. This gap is what brings up the notice.
    ASSERT_TRUE(game::WriteSaveFile(*dir, game::LevelData{7, 0, 400}));
    ASSERT_TRUE(game::WriteSaveFile(*dir, game::GoldAmount{20, 0, 0}));
    const json gliders = json::parse(ReadFile(std::filesystem::path(UPDRAFT_DATA_DIR) / "templates" / "gliders.json"))
        ["GliderCatalogue"]["components"][0]["gliders"];
    std::vector<game::SaveGameItem> items;
    // Only the bought glider is equipped; it and glider 0 are unlocked. With a bought index of 3,
    // for example, gliders 1 and 2 are stored as locked and later ones are not stored at all.
    for (int i = 0; i <= bought.index; ++i)
      items.push_back({game::EnumFromName<game::ShipType>(gliders[i]["shipType"].get<std::string>()).value(),
                       i == bought.index, i == 0 || i == bought.index});
    ASSERT_TRUE(game::WriteSaveFile(*dir, game::Skins{bought.index, items}));
    engine::PreferenceStore prefs(player.Path() / engine::PreferenceStore::FileName);
    prefs.SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);
    prefs.SetInt(game::PrefKeys::SkinsManager, game::PrefKeys::MarkerValue);
  }
  const auto mark = [&](const char* name) { return "dump " + (work.Path() / name).string() + "\n"; };
  // The notice is dumped before "Equip" is tapped. That tap also leads to the glider screen, where
  // the bought glider's picture can then be tapped.
  const auto run = RunGame(work.Path(), player.Path(),
                           "frames 2\n" + mark("notice.json") +
                               "tap EquipButton\n"
                               "frames 2\n"
                               "tap Picture" + std::to_string(bought.index) + "\n"
                               "frames 2\n",
                           {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object()) << run.errors;

  const json notice = Mark(work, "notice.json");
  EXPECT_EQ(notice["NewGliderUnlocked"][0]["gliderUnlockedPanel"]["visible"], true);
  EXPECT_EQ(notice["NewGliderUnlocked"][0]["unlockedSkin"], earned.index);
  // The announcement alone must not change the craft: the bought glider is still flown while the
  // notice is up.
  EXPECT_EQ(notice["ShipSelectManager"]["currentShip"]["name"], bought.craft);

  EXPECT_EQ(run.dump["screen"], "Skins");
  const json& ships = run.dump["files"]["/skinsManager.dat"]["members"]["gliderShips"];
  ASSERT_TRUE(ships.is_array());
  // Read from the file, because the harm to guard against is a stored list in which the notice's
  // "Equip" has dropped or locked the bought glider.
  EXPECT_EQ(ships[bought.index]["isUnlocked"], true);
  EXPECT_EQ(ships[bought.index]["isEquipped"], true);
  EXPECT_EQ(ships[earned.index]["isUnlocked"], true) << "the announced glider is stored as well";
  EXPECT_EQ(run.dump["SkinsManager"]["focus"], bought.index);
  EXPECT_EQ(run.dump["SkinsManager"]["buyBtnText"], "Equipped");
  EXPECT_EQ(run.dump["SkinsManager"]["pictures"][bought.index]["label"], "SOLD");
  // The seeded 20 is untouched, so neither the notice nor the tap on the picture charged for a
  // glider.
  EXPECT_EQ(run.dump["CoinAccountsManager"]["goldCount"], 20);
}

// A reset killed just after the level file went, the other files and every key still there: left
// so, the next start would show "Level 0" beside the old gold and gliders. The next start of the
// game finishes the reset instead.
TEST(GlidersEndToEnd, AResetKilledPartWayIsFinishedByTheNextStart) {
  const testing_support::QuietLog quiet;
  // SeedProgress writes only four of these six files, so the erase also has to cope with names
  // that do not exist.
  constexpr std::array<std::string_view, 6> files = {
      game::LevelDataFileName,     game::GoldAmountFileName,          game::SkinsFileName,
      game::ChallengeDataFileName, game::ChallengeTotalsDataFileName, game::GameStatsDataFileName};
  TempDir work, player;
  bool levelFileGone = false;
  // The number of file changes before the level file goes is not fixed here but searched for: 0,
  // 1, 2 and so on, until a try removes it. The first such try stops closest to that moment. The
  // limit of 50 keeps the loop finite if it never happens.
  for (int changes = 0; changes < 50 && !levelFileGone; ++changes) {
    // Each try starts from the same state. Leftovers of the last killed erase would otherwise
    // change what the next one has to do.
    for (const auto& entry : std::filesystem::directory_iterator(player.Path())) std::filesystem::remove(entry.path());
    SeedProgress(player.Path());
    auto dir = engine::DataDirectory::Open(player.Path());
    ASSERT_TRUE(dir);
    engine::PreferenceStore prefs(player.Path() / engine::PreferenceStore::FileName);
    // Created after the seeding and the opening, so that only the erase is cut short. It is gone
    // again at the end of each pass, before the next clean-up.
    const testing_support::DyingFileSystem killed(changes);
    (void)engine::ProgressErase::Run(*dir, prefs, files);
    levelFileGone = !std::filesystem::exists(player.Path() / "levelData.dat");
  }
  ASSERT_TRUE(levelFileGone);
  // Proves the reset is really half done. Had the gold and skins files gone too, the next start
  // would have little left to finish.
  ASSERT_TRUE(std::filesystem::exists(player.Path() / "coinAccounts.dat"));
  ASSERT_TRUE(std::filesystem::exists(player.Path() / "skinsManager.dat"));

  const auto run = RunGame(work.Path(), player.Path(), "frames 3\n", {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object()) << run.errors;
  ExpectFreshStart(run.dump);
  EXPECT_EQ(run.dump["prefs"], json::object());
  for (const auto& [file, state] : run.dump["files"].items()) EXPECT_EQ(state, "absent") << file;
  EXPECT_EQ(run.dump["log"], json::array());
  // The directory itself is listed, and no "erase.pending" may remain once the reset has been
  // finished.
  for (const auto& entry : std::filesystem::directory_iterator(player.Path()))
    EXPECT_NE(entry.path().filename(), "erase.pending");
}

// The shipped data with a chain of five challenges of its own, the fourth a gold total.
std::filesystem::path FiveChallenges(const std::filesystem::path& work) {
  // Works on a copy, so the shipped data stays as it is. The copy fails on files that already
  // exist, so call this once for each work directory.
  const std::filesystem::path data = work / "data";
  std::filesystem::copy(UPDRAFT_DATA_DIR, data, std::filesystem::copy_options::recursive);
  // The number is the zero-based place in the chain; the panel counts from one, so number 3 is
  // shown as "Challenge 4".
  const auto challenge = [](const char* name, int number, const char* type, int steps, int reward) {
    return json{{"name", name}, {"number", number}, {"type", type}, {"steps", steps}, {"reward", reward}};
  };
  // Braces around five objects give a JSON array. They would give an object only if each element
  // were a pair starting with a string.
  const json list = {challenge("Collect 10 gold in one run", 0, "Coins", 10, 25),
                     challenge("Fly 150 M in one run", 1, "Score", 150, 25),
                     challenge("Play 3 games", 2, "Games", 3, 50),
                     challenge("Collect 50 gold", 3, "TotalCoins", 50, 50),
                     challenge("Play 5 games", 4, "Games", 5, 75)};
  json templates = json::object();
  // Follows the nesting of the glider catalogue: a named object, its components, then the list.
  // The explicit array keeps the single component inside a list.
  templates["ChallengeList"] = {{"name", "ChallengeList"},
                                {"components", json::array({{{"type", "ChallengeList"}, {"challenges", list}}})}};
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // game is started on it. It replaces the shipped challenges in the copy.
  std::ofstream(data / "templates" / "challenges.json") << templates.dump(2);
  return data;
}

// Three challenges done, and the gold collected since the last reset already past the fourth
// ("Collect 50 gold"): shortly after the start tap it is activated and completed at once, pays its
// 50 and clears the totals; the panel showed it before the start.
TEST(ChallengesEndToEnd, AChallengeWhoseTotalIsAlreadyPastItsTargetCompletesOnActivation) {
  TempDir work, player;
  const std::filesystem::path data = FiveChallenges(work.Path());
  {
    auto dir = engine::DataDirectory::Open(player.Path());
    ASSERT_TRUE(dir);
    using game::ChallengeTypes;
    game::ChallengeData chain;
    // Only the three finished challenges are stored, each with its number first and its completed
    // flag third. The fourth and fifth have no record, so they are still open.
    chain.challengesList = {{0, false, true, ChallengeTypes::Coins},
                            {1, false, true, ChallengeTypes::Score},
                            {2, false, true, ChallengeTypes::Games}};
    ASSERT_TRUE(game::WriteSaveFile(*dir, chain));
    // 20 gold to spend and 60 collected in total. The 60 is past the fourth challenge's 50, so no
    // further coin is needed to complete it.
    ASSERT_TRUE(game::WriteSaveFile(*dir, game::GoldAmount{20, 0, 60}));
  }
  const auto mark = [&](const char* name) { return "dump " + (work.Path() / name).string() + "\n"; };
  const auto run = RunGame(work.Path(), player.Path(),
                           "frames 2\n" + mark("prestart.json") +
                               "tap TapToStart\n"
                               "wait 0.5\n",
                           {"--screen", "Game", "--data", data.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object()) << run.errors;
  EXPECT_EQ(run.dump["log"], json::array());

  const json prestart = Mark(work, "prestart.json");
  EXPECT_EQ(prestart["UIManager"]["currentChallengePanelText"]["text"], "Collect 50 gold");
  EXPECT_EQ(prestart["UIManager"]["currentChallengeCountText"]["text"], "Challenge 4");
  EXPECT_EQ(prestart["UIManager"]["challengeDoneVsLeft"]["text"], "Challenges Completed: 3/5");
  // Before the start tap the panel already names the challenge, but none is being tracked yet.
  EXPECT_EQ(prestart["ChallengeManager"]["activeChallenge"], nullptr);

  const json& tracker = run.dump["ChallengeManager"];
  // Looks still under way when the challenge completed pick again and find the next one, which is
  // not tracked in this load: tracking is over until the next run.
  EXPECT_EQ(tracker["currentActiveChallenge"], 4);
  EXPECT_EQ(tracker["activeCompletedCheck"], true);
  // Tracking has moved on to number 4, yet only number 3 may be completed: the fifth challenge
  // asks for five games.
  EXPECT_EQ(run.dump["ChallengeList"][3]["m_isCompleted"], true);
  EXPECT_EQ(run.dump["ChallengeList"][4]["m_isCompleted"], false);
  EXPECT_EQ(run.dump["UIManager"]["completedChallengeText"]["text"], "Collect 50 gold");
  EXPECT_EQ(run.dump["UIManager"]["completedChallengeTextImg"]["visible"], true);
  // The reward is paid once, 20 + 50 = 70, and the total falls from 60 to 0. The files below must
  // say the same, or a restart could bring the old total back.
  EXPECT_EQ(run.dump["CoinAccountsManager"]["goldCount"], 70);
  EXPECT_EQ(run.dump["CoinAccountsManager"]["currentTotalGold"], 0);
  const json& files = run.dump["files"];
  EXPECT_EQ(files["/coinAccounts.dat"]["members"]["goldCount"], 70);
  EXPECT_EQ(files["/Challenge.dat"]["members"]["challengesList"][3]["isCompleted"], true);
  EXPECT_EQ(files["/ChallengeInfo.dat"]["members"]["m_currentTotalCoinsDone"], 0);
}

// With too little gold, Buy says so with a message and a sound and takes nothing; the button looks
// different for what a press does (equip, buy, nothing); each card's label agrees with its rule.
TEST(GlidersEndToEnd, TooLittleGoldIsToldAndTheButtonShowsWhatAPressDoes) {
  const ShippedGlider gold = FirstShipped("GoldAmount");
  const ShippedGlider distance = FirstShipped("Distance");
  ASSERT_GE(gold.index, 0);
  ASSERT_GE(distance.index, 0);
  TempDir work, player;
  {
    auto dir = engine::DataDirectory::Open(player.Path());
    ASSERT_TRUE(dir);
    // The largest balance that is still too small: 249 for a price of 250. A comparison that is
    // off by one would let the purchase through.
    ASSERT_TRUE(game::WriteSaveFile(*dir, game::GoldAmount{gold.threshold - 1, 0, 0}));
    using game::ShipType;
    // Glider 1 is owned but not equipped, which gives the script a picture whose button reads
    // "Equip".
    ASSERT_TRUE(game::WriteSaveFile(
        *dir, game::Skins{0, {{ShipType::normalShip, true, true}, {ShipType::shadedShip, false, true}}}));
    engine::PreferenceStore prefs(player.Path() / engine::PreferenceStore::FileName);
    prefs.SetInt(game::PrefKeys::SkinsManager, game::PrefKeys::MarkerValue);
  }
  const auto mark = [&](const char* name) { return "dump " + (work.Path() / name).string() + "\n"; };
  // One run passes through each state of the button. The two seconds after the last snapshot give
  // the message time to disappear before the final dump.
  const auto run = RunGame(work.Path(), player.Path(),
                           "frames 2\n" + mark("equipped.json") + "tap Picture1\nframes 2\n" + mark("equip.json") +
                               "tap Picture" + std::to_string(distance.index) + "\nframes 2\n" + mark("locked.json") +
                               "tap Picture" + std::to_string(gold.index) + "\nframes 2\n" + mark("buy.json") +
                               "tap BuyButton\nframes 2\n" + mark("short.json") + "wait 2\n",
                           {"--screen", "Skins"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const json equipped = Mark(work, "equipped.json"), equip = Mark(work, "equip.json");
  const json locked = Mark(work, "locked.json"), buy = Mark(work, "buy.json"), short_ = Mark(work, "short.json");
  // The captions are asserted first, so that the looks compared below belong to the states they
  // are meant for.
  ASSERT_EQ(equip["SkinsManager"]["buyBtnText"], "Equip");
  ASSERT_EQ(buy["SkinsManager"]["buyBtnText"], "Buy");
  // The button of the equipped glider, where a press has nothing to do, serves as the standard
  // look for "nothing happens".
  const json& idle = equipped["SkinsManager"]["buyBtnLook"];
  EXPECT_NE(equip["SkinsManager"]["buyBtnLook"], idle) << "Equip does something";
  EXPECT_EQ(buy["SkinsManager"]["buyBtnLook"], idle) << "Buy with too little gold does nothing";
  ASSERT_EQ(locked["SkinsManager"]["buyBtnText"], "Locked") << "no distance flown yet";
  EXPECT_EQ(locked["SkinsManager"]["buyBtnLook"], idle);

  // Adds one for each "denied" sound in a dump. The caller asks for exactly 1, so both silence and
  // a repeated sound fail.
  const auto denied = [](const json& d) {
    int n = 0;
    for (const json& s : d["sounds"]) n += s["clip"] == "denied";
    return n;
  };
  EXPECT_EQ(buy["widgets"]["SkinsCanvas/NotEnoughGold"]["visible"], false);
  EXPECT_EQ(short_["widgets"]["SkinsCanvas/NotEnoughGold"]["visible"], true);
  EXPECT_EQ(short_["widgets"]["SkinsCanvas/NotEnoughGold/NotEnoughGoldText"]["text"], "Not enough gold");
  EXPECT_EQ(denied(short_), 1);
  EXPECT_EQ(short_["CoinAccountsManager"]["goldCount"], gold.threshold - 1) << "nothing taken";
  EXPECT_EQ(short_["GliderCatalogue"][gold.index]["isUnlocked"], false);
  // Taken after the wait, so the message is seen hidden, then shown, then hidden again.
  EXPECT_EQ(run.dump["widgets"]["SkinsCanvas/NotEnoughGold"]["visible"], false) << "the message goes again";

  const std::filesystem::path data = UPDRAFT_DATA_DIR;
  const json gliders =
      json::parse(ReadFile(data / "templates" / "gliders.json"))["GliderCatalogue"]["components"][0]["gliders"];
  const json& pictures = equipped["SkinsManager"]["pictures"];
  for (std::size_t i = 0; i < gliders.size(); ++i) {
    // Only locked gliders show their condition; an owned one has another label, such as "SOLD".
    // The snapshot from before any tap decides which are locked.
    if (equipped["GliderCatalogue"][i]["isUnlocked"] == false) {
      EXPECT_EQ(pictures[i]["label"], ShortLabel(gliders[i])) << "picture " << i;
    }
  }
}

}  // namespace
