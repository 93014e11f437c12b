#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FaultyFileSystem.h"
#include "engine/storage/Storage.h"
#include "support/TempDir.h"
#include "support/QuietLog.h"
#include "game/progress/GameStatsManager.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/save/SaveFiles.h"
#include "game/session/EventManager.h"

namespace {

using engine::Log;
using game::LevelData;
using testing_support::FaultyFileSystem;
using testing_support::FileOp;

struct WriteFault {
  FileOp op;
  int error;
};

// Every way a save's write can fail on a full, failing or locked-down disk.
std::vector<WriteFault> AllWriteFaults() {
  std::vector<WriteFault> faults;
  for (FileOp op : {FileOp::OpenForWriting, FileOp::Write, FileOp::Fsync, FileOp::Rename})
    for (int error : {EACCES, ENOSPC, EIO}) faults.push_back({op, error});
  return faults;
}

std::string Describe(const WriteFault& f) { return std::string(FileOpName(f.op)) + " fails with " + std::strerror(f.error); }

std::vector<std::string> Temporaries(const std::filesystem::path& directory) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (engine::AtomicFile::IsTemporaryName(entry.path().filename().string())) found.push_back(entry.path().filename().string());
  return found;
}

class SaveFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearErrorLines();
    engine::Storage::Reset();
  }
  void TearDown() override {
    Log::ClearErrorLines();
    engine::Storage::Reset();
  }

  testing_support::QuietLog quiet;
};

// A failed save leaves the file and its previous generation as they were, says so in one line
// naming the file and the cause, leaves nothing behind, and the next save after the fault is
// cleared writes as usual.
TEST_F(SaveFaultsTest, AFailedSaveKeepsBothGenerationsWholeAndTheNextSaveCatchesUp) {
  for (const WriteFault& fault : AllWriteFaults()) {
    SCOPED_TRACE(Describe(fault));
    testing_support::TempDir temp;
    const auto dir = std::move(engine::DataDirectory::Open(temp.Path())).Value();
    ASSERT_TRUE(game::WriteSaveFile(dir, LevelData{3, 0, 300}));
    ASSERT_TRUE(game::WriteSaveFile(dir, LevelData{4, 0, 400}));
    Log::ClearErrorLines();
    engine::Storage::Reset();

    FaultyFileSystem disk(fault.op, fault.error);
    EXPECT_FALSE(game::WriteSaveFile(dir, LevelData{5, 0, 500}));
    EXPECT_GT(disk.Failed(), 0);
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    const std::string& line = Log::ErrorLines()[0];
    EXPECT_NE(line.find("'" + (temp / "levelData.dat").string() + "'"), std::string::npos) << line;
    EXPECT_NE(line.find(disk.ErrorText()), std::string::npos) << line;
    EXPECT_FALSE(engine::Storage::ProgressKept());
    EXPECT_TRUE(Temporaries(temp.Path()).empty());
    disk.Heal();

    auto current = game::LoadSaveFile<LevelData>(dir);
    ASSERT_TRUE(current.record);
    EXPECT_FALSE(current.fromPrevious);
    EXPECT_EQ(*current.record, (LevelData{4, 0, 400}));
    auto previous = game::Decode<LevelData>(*dir.ReadPreviousBytes(game::LevelDataFileName));
    ASSERT_TRUE(previous);
    EXPECT_EQ(*previous, (LevelData{3, 0, 300}));

    ASSERT_TRUE(game::WriteSaveFile(dir, LevelData{5, 0, 500}));
    EXPECT_EQ(*game::LoadSaveFile<LevelData>(dir).record, (LevelData{5, 0, 500}));
    EXPECT_EQ(*game::Decode<LevelData>(*dir.ReadPreviousBytes(game::LevelDataFileName)), (LevelData{4, 0, 400}));
  }
}

// The game itself saves as it plays: a counter that could not be written stays counted, play goes
// on, and the next event's save writes the whole record.
TEST_F(SaveFaultsTest, PlayGoesOnThroughAFailingDiskAndTheNextSaveHoldsEverything) {
  progress_testing::RegisterAll();
  for (const WriteFault& fault : AllWriteFaults()) {
    SCOPED_TRACE(Describe(fault));
    testing_support::TestEngine engine;
    auto* stats = engine.World().CreateObject("Stats")->AddComponent<game::GameStatsManager>();
    game::EventManager::IsMissileHit();
    ASSERT_EQ(progress_testing::Stored<game::GameStatsData>(*engine)->crashCount, 1);
    Log::ClearErrorLines();
    {
      FaultyFileSystem disk(fault.op, fault.error);
      game::EventManager::IsMissileHit();
      engine.Frames(3);
      EXPECT_EQ(stats->crashCount, 2);
      EXPECT_EQ(Log::ErrorLines().size(), 1u);
    }
    EXPECT_EQ(progress_testing::Stored<game::GameStatsData>(*engine)->crashCount, 1) << "the old record, whole";
    game::EventManager::IsMissileHit();
    EXPECT_EQ(progress_testing::Stored<game::GameStatsData>(*engine)->crashCount, 3);
    EXPECT_TRUE(Temporaries(engine.DataPath()).empty());
  }
}

// A save file that is there but cannot be read is not known to be damaged: the run plays on from
// the starting values but never replaces it, and the next start, with the disk well again, finds
// the player's record.
TEST_F(SaveFaultsTest, AFileThatCannotBeReadIsNeverReplacedByTheRunThatCouldNotReadIt) {
  progress_testing::RegisterAll();
  for (int error : {EACCES, EIO}) {
    SCOPED_TRACE(std::strerror(error));
    testing_support::TestEngine engine;
    game::GameStatsData stored;
    stored.crashCount = 5;
    progress_testing::Store(*engine, stored);
    Log::ClearErrorLines();
    game::GameStatsManager* stats = nullptr;
    {
      FaultyFileSystem disk(FileOp::OpenForReading, error);
      stats = engine.World().CreateObject("Stats")->AddComponent<game::GameStatsManager>();
      EXPECT_GT(disk.Failed(), 0);
    }
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("unreadable"), std::string::npos) << Log::ErrorLines()[0];
    EXPECT_EQ(stats->crashCount, 0) << "the starting values";
    game::EventManager::IsMissileHit();
    engine.Frames(2);
    EXPECT_EQ(stats->crashCount, 1) << "play goes on";
    EXPECT_FALSE(engine::Storage::ProgressKept());

    const auto nextStart = std::move(engine::DataDirectory::Open(engine.DataPath())).Value();
    const auto load = game::LoadSaveFile<game::GameStatsData>(nextStart);
    ASSERT_TRUE(load.record) << load.error;
    EXPECT_EQ(load.record->crashCount, 5);
  }
}

}  // namespace
