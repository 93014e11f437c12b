/*
 * Checks how save records are written, loaded, described and deleted, using real files in a
 * temporary directory. Tests save through WriteSaveFile and load through LoadSaveFile, and they
 * plant damage by writing raw bytes or text behind those calls. Most of them check the returned
 * state or record together with the error lines in Log, so both the outcome and what is said about
 * it are pinned. From the second save on, a record has two generations, the current file and a
 * ".prev" beside it, and the later tests check which of the two a load or a save may use.
 */
#include "game/save/SaveFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"
#include "game/save/PrefKeys.h"

namespace {

using namespace game;
using engine::Log;
using testing_support::TempDir;

// The error lines are static state of Log that outlives a test, so they are cleared on both sides.
// The exact line counts below depend on that.
class SaveFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearErrorLines(); }
  void TearDown() override { Log::ClearErrorLines(); }

  testing_support::QuietLog quiet_;

  // Each call opens the same folder anew, so files written through one handle are found through
  // the next. A failed open is not handled here, because the folder comes from temp and exists.
  engine::DataDirectory Directory() { return std::move(engine::DataDirectory::Open(temp.Path())).Value(); }

  TempDir temp;
};

// The way an owner loads: copy from the record only when there is one.
struct LevelOwner {
  // These starting values stay in place when Load finds no record, which is how a damaged file can
  // be compared with a missing one.
  std::int32_t currentLevel = 0;
  std::int32_t totalDistance = 0;
  void Load(const engine::DataDirectory& directory) {
    // The test is on the record and not on the state, so a record recovered from the previous
    // generation is taken like any other.
    if (auto loaded = LoadSaveFile<LevelData>(directory); loaded.record) {
      currentLevel = loaded.record->currentLevel;
      totalDistance = loaded.record->totalDistance;
    }
  }
};

TEST_F(SaveFilesTest, MissingFileIsAbsentAndQuiet) {
  const auto load = LoadSaveFile<GameStatsData>(Directory());
  EXPECT_EQ(load.state, SaveFileState::Absent);
  EXPECT_FALSE(load.record.has_value());
  EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(SaveFilesTest, SavedRecordsLoadBackFromTheirOwnFiles) {
  const auto dir = Directory();
  ASSERT_TRUE(WriteSaveFile(dir, LevelData{2, 0, 100}));
  ASSERT_TRUE(WriteSaveFile(dir, Skins{1, {{ShipType::UFO, true, true}}}));
  EXPECT_TRUE(std::filesystem::exists(temp / "levelData.dat"));
  EXPECT_TRUE(std::filesystem::exists(temp / "skinsManager.dat"));

  const auto level = LoadSaveFile<LevelData>(dir);
  ASSERT_EQ(level.state, SaveFileState::Loaded);
  EXPECT_EQ(*level.record, (LevelData{2, 0, 100}));
  // at(0) throws on an empty list, so a lost item fails the test instead of reading out of bounds.
  EXPECT_EQ(LoadSaveFile<Skins>(dir).record->gliderShips.at(0).shipType, ShipType::UFO);
  EXPECT_TRUE(Log::ErrorLines().empty());
}

TEST_F(SaveFilesTest, DamagedFileLeavesTheOwnerAsAMissingOneWouldAndLogsOnce) {
  const auto dir = Directory();
  LevelOwner withoutFile;
  // This load has to come before any file is written, since it gives the baseline for a missing
  // file.
  withoutFile.Load(dir);

  std::vector<std::uint8_t> bytes = Encode(LevelData{9, 0, 900});
  // Only the end is cut off, so the stream still starts as a valid one and the error is
  // "truncated". This is the first write to the file, so there is no previous generation to fall
  // back on and the state is Damaged.
  bytes.resize(bytes.size() - 6);
  ASSERT_TRUE(dir.WriteBytes(LevelDataFileName, bytes).Ok());
  LevelOwner withDamagedFile;
  const auto load = LoadSaveFile<LevelData>(dir);
  withDamagedFile.Load(dir);

  EXPECT_EQ(load.state, SaveFileState::Damaged);
  EXPECT_FALSE(load.record.has_value());
  EXPECT_NE(load.error.find("truncated"), std::string::npos) << load.error;
  EXPECT_EQ(withDamagedFile.currentLevel, withoutFile.currentLevel);
  EXPECT_EQ(withDamagedFile.totalDistance, withoutFile.totalDistance);
  // The file is loaded twice above, once directly and once by the owner.
  ASSERT_EQ(Log::ErrorLines().size(), 2u) << "one line per load";
  EXPECT_NE(Log::ErrorLines()[0].find("/levelData.dat"), std::string::npos) << Log::ErrorLines()[0];

  ASSERT_TRUE(WriteSaveFile(dir, LevelData{3, 0, 0})) << "the next save replaces the damaged file";
  EXPECT_EQ(LoadSaveFile<LevelData>(dir).record->currentLevel, 3);
}

TEST_F(SaveFilesTest, AnotherRecordInTheFileIsDamage) {
  const auto dir = Directory();
  // The bytes are a well-formed stream, so only the class name inside it can give the mismatch
  // away. WriteBytes is used because WriteSaveFile picks the file from the record's type.
  ASSERT_TRUE(dir.WriteBytes(GoldAmountFileName, Encode(GameStatsData{})).Ok());
  const auto load = LoadSaveFile<GoldAmount>(dir);
  EXPECT_EQ(load.state, SaveFileState::Damaged);
  EXPECT_NE(load.error.find("GameStatsData"), std::string::npos) << load.error;
}

TEST_F(SaveFilesTest, FailedWriteIsLoggedAndKeepsTheOldFile) {
  const auto dir = Directory();
  // A directory with something in it stands where the file should go, so the write fails without
  // any change to permissions.
  std::filesystem::create_directories(temp / "Challenge.dat" / "blocker");
  EXPECT_FALSE(WriteSaveFile(dir, ChallengeData{}));
  ASSERT_EQ(Log::ErrorLines().size(), 1u);
  EXPECT_NE(Log::ErrorLines()[0].find("/Challenge.dat"), std::string::npos) << Log::ErrorLines()[0];
  EXPECT_TRUE(std::filesystem::is_directory(temp / "Challenge.dat" / "blocker"));
}

TEST_F(SaveFilesTest, DescribeGivesEachFileItsRecordAbsenceOrError) {
  const auto dir = Directory();
  ASSERT_TRUE(WriteSaveFile(dir, GoldAmount{5, 1, 2}));
  ASSERT_TRUE(dir.WriteBytes(ChallengeTotalsDataFileName, std::vector<std::uint8_t>{1, 2, 3}).Ok());

  const nlohmann::json files = DescribeSaveFiles(dir);
  // Absent files get an entry too: one saved record, one damaged file and four absent ones make
  // six.
  ASSERT_EQ(files.size(), 6u);
  EXPECT_EQ(files["/coinAccounts.dat"], ToJson(GoldAmount{5, 1, 2}));
  EXPECT_EQ(files["/levelData.dat"], "absent");
  EXPECT_EQ(files["/playerstats.dat"], "absent");
  EXPECT_EQ(files["/Challenge.dat"], "absent");
  EXPECT_EQ(files["/skinsManager.dat"], "absent");
  ASSERT_TRUE(files["/ChallengeInfo.dat"].contains("error"));
  EXPECT_NE(files["/ChallengeInfo.dat"]["error"].get<std::string>().find("not an MS-NRBF stream"), std::string::npos);
  EXPECT_TRUE(Log::ErrorLines().empty()) << "describing is not loading";
}

TEST_F(SaveFilesTest, DeleteRemovesAllSixAndOnlyThem) {
  const auto dir = Directory();
  ASSERT_TRUE(WriteSaveFile(dir, LevelData{}));
  ASSERT_TRUE(WriteSaveFile(dir, GoldAmount{}));
  ASSERT_TRUE(WriteSaveFile(dir, GameStatsData{}));
  ASSERT_TRUE(WriteSaveFile(dir, ChallengeTotalsData{}));
  ASSERT_TRUE(WriteSaveFile(dir, ChallengeData{}));
  ASSERT_TRUE(WriteSaveFile(dir, Skins{}));
  // This file shares the folder but is not among SaveFileNames, so a delete that cleared the whole
  // directory would be caught.
  TempDir::WriteText(temp / "prefs.dat", "kept");

  EXPECT_TRUE(DeleteSaveFiles(dir));
  for (std::string_view name : SaveFileNames) EXPECT_FALSE(dir.Exists(name)) << name;
  EXPECT_TRUE(std::filesystem::exists(temp / "prefs.dat"));
  EXPECT_TRUE(DeleteSaveFiles(dir)) << "nothing left to delete is fine";
}

}  // namespace

namespace {

// A damaged save file costs nothing of the player's progress while its previous generation is
// intact; only when both are unusable does the owner start as with no file.
TEST_F(SaveFilesTest, ADamagedFileFallsBackToItsPreviousGeneration) {
  // These are the same bytes the second save in the loop writes, so the truncated case is a cut
  // version of the current file.
  const std::vector<std::uint8_t> intact = Encode(LevelData{5, 0, 1234});
  struct Case {
    const char* name;
    // Runs after the two saves of its case. The lambdas capture by reference, so intact, file and
    // previous must be declared before the table and outlive it.
    std::function<void()> damage;
    SaveFileState state;
    std::int32_t level;  // 0: no record
    // Text that the single log line must contain.
    const char* said;
  };
  const auto file = temp / "levelData.dat";
  const auto previous = temp / "levelData.dat.prev";
  const Case cases[] = {
      {"truncated", [&] { TempDir::WriteText(file, std::string(intact.begin(), intact.end() - 6)); },
       SaveFileState::Loaded, 4, "truncated"},
      {"random bytes", [&] { TempDir::WriteText(file, "\x13\x99 not a record"); }, SaveFileState::Loaded, 4,
       "not an MS-NRBF stream"},
      {"emptied", [&] { TempDir::WriteText(file, ""); }, SaveFileState::Loaded, 4, "empty"},
      {"missing", [&] { std::filesystem::remove(file); }, SaveFileState::Loaded, 4, "missing"},
      {"both damaged",
       [&] {
         TempDir::WriteText(file, "");
         TempDir::WriteText(previous, "junk");
       },
       SaveFileState::Damaged, 0, "and so is its previous generation"},
  };
  for (const Case& c : cases) {
    Log::ClearErrorLines();
    // All cases share one folder, so a previous generation left by the last case must go, or it
    // could stand in for the one this case should make.
    std::filesystem::remove(previous);
    const auto dir = Directory();
    ASSERT_TRUE(WriteSaveFile(dir, LevelData{4, 0, 1000}));
    // The second save moves level 4 to the previous generation and makes level 5 current. A load
    // that gives 4 therefore can't have come from the current file.
    ASSERT_TRUE(WriteSaveFile(dir, LevelData{5, 0, 1234}));
    c.damage();

    const auto load = LoadSaveFile<LevelData>(dir);
    EXPECT_EQ(load.state, c.state) << c.name;
    EXPECT_EQ(load.record ? load.record->currentLevel : 0, c.level) << c.name;
    // A successful fallback is logged as well, in one line that names both files.
    ASSERT_EQ(Log::ErrorLines().size(), 1u) << c.name;
    const std::string& line = Log::ErrorLines()[0];
    EXPECT_NE(line.find("'" + file.string() + "'"), std::string::npos) << c.name << ": " << line;
    EXPECT_NE(line.find("'" + previous.string() + "'"), std::string::npos) << c.name << ": " << line;
    EXPECT_NE(line.find(c.said), std::string::npos) << c.name << ": " << line;
  }
}

TEST_F(SaveFilesTest, OnlyAnIntactRecordBecomesThePreviousGeneration) {
  const auto dir = Directory();
  ASSERT_TRUE(WriteSaveFile(dir, LevelData{4, 0, 1000}));
  ASSERT_TRUE(WriteSaveFile(dir, LevelData{5, 0, 1234}));
  // At this point level 5 is current and level 4 is previous. The save of level 6 must drop the
  // junk rather than move it over level 4, which is why 4 is expected below.
  TempDir::WriteText(temp / "levelData.dat", "junk");
  ASSERT_TRUE(WriteSaveFile(dir, LevelData{6, 0, 1500}));
  ASSERT_TRUE(WriteSaveFile(dir, GoldAmount{1, 2, 3}));
  ASSERT_TRUE(dir.WriteBytes(GoldAmountFileName, Encode(LevelData{})).Ok());  // another record: damage
  ASSERT_TRUE(WriteSaveFile(dir, GoldAmount{7, 8, 9}));

  EXPECT_EQ(*Decode<LevelData>(*dir.ReadPreviousBytes(LevelDataFileName)), (LevelData{4, 0, 1000}));
  // Neither the raw write nor the last save kept a previous file: the first keeps none, and the
  // second found a LevelData where a GoldAmount belongs.
  EXPECT_FALSE(dir.PreviousExists(GoldAmountFileName));
}

// The message names the file where it is, not "/levelData.dat" as if at the file system's root.
TEST_F(SaveFilesTest, MessagesNameTheFullPath) {
  auto dir = Directory();
  TempDir::WriteText(temp / "playerstats.dat", "junk");
  (void)LoadSaveFile<GameStatsData>(dir);
  // The hold is set on this handle, so the write below must go through the same one. Its reason is
  // expected in the second error line; the first comes from loading the junk.
  dir.HoldWrites("held for the test");
  EXPECT_FALSE(WriteSaveFile(dir, GameStatsData{}));
  ASSERT_EQ(Log::ErrorLines().size(), 2u);
  for (const std::string& line : Log::ErrorLines()) {
    EXPECT_NE(line.find("'" + (temp / "playerstats.dat").string() + "'"), std::string::npos) << line;
  }
  EXPECT_NE(Log::ErrorLines()[1].find("held for the test"), std::string::npos) << Log::ErrorLines()[1];
  EXPECT_EQ(TempDir::ReadText(temp / "playerstats.dat"), "junk") << "held writes replace nothing";
}

}  // namespace
