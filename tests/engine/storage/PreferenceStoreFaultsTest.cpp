/*
 * Makes one file operation at a time fail while a PreferenceStore saves, for each pairing of four
 * operations and three error codes. Each pass first builds two good generations on disk, then
 * changes a value under the fault, then checks the files, the log and the memory copy, and at last
 * saves again with the fault gone. The log lines and the Storage state are static and shared by
 * the tests, so they are cleared around each test and again just before the fault.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FaultyFileSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Storage.h"
#include "support/TempDir.h"
#include "support/QuietLog.h"

namespace {

using engine::Log;
using engine::PreferenceStore;
using testing_support::FaultyFileSystem;
using testing_support::FileOp;
using testing_support::TempDir;

// Parses the file itself instead of opening a store on it, since a store would fall back to the
// previous generation and hide damage to this one.
std::map<std::string, std::int32_t, std::less<>> OnDisk(const std::filesystem::path& file) {
  std::map<std::string, std::int32_t, std::less<>> values;
  std::string error;
  EXPECT_TRUE(PreferenceStore::Parse(TempDir::ReadText(file), values, error)) << file << ": " << error;
  return values;
}

class PreferenceStoreFaultsTest : public ::testing::Test {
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

// A change the disk refuses stays in the store, both generations on disk stay whole, one line
// says why, and the next change after the fault writes everything.
TEST_F(PreferenceStoreFaultsTest, AFailedWriteKeepsTheFilesWholeAndTheNextChangeWritesAll) {
  for (FileOp op : {FileOp::OpenForWriting, FileOp::Write, FileOp::Fsync, FileOp::Rename}) {
    for (int error : {EACCES, ENOSPC, EIO}) {
      SCOPED_TRACE(std::string(FileOpName(op)) + " fails with " + std::strerror(error));
      TempDir dir;
      const auto file = dir / "prefs.dat";
      PreferenceStore store(file);
      // Two changes give two generations: the file holds Levels 5 and prefs.dat.prev holds Levels
      // 4, so the fault has both to spoil.
      store.SetInt("Levels", 4);
      store.SetInt("Levels", 5);
      Log::ClearErrorLines();
      engine::Storage::Reset();
      {
        FaultyFileSystem disk(op, error);
        store.SetInt("Coins", 70);
        // Without this the pass could succeed although the save never ran into the chosen
        // operation.
        EXPECT_GT(disk.Failed(), 0);
        EXPECT_EQ(store.GetInt("Coins"), 70) << "kept in memory";
        ASSERT_EQ(Log::ErrorLines().size(), 1u);
        EXPECT_NE(Log::ErrorLines()[0].find(disk.ErrorText()), std::string::npos) << Log::ErrorLines()[0];
        EXPECT_NE(Log::ErrorLines()[0].find(file.string()), std::string::npos) << Log::ErrorLines()[0];
        EXPECT_FALSE(engine::Storage::ProgressKept());
      }
      EXPECT_EQ(OnDisk(file), (std::map<std::string, std::int32_t, std::less<>>{{"Levels", 5}}));
      EXPECT_EQ(OnDisk(dir / "prefs.dat.prev"), (std::map<std::string, std::int32_t, std::less<>>{{"Levels", 4}}));
      // A save that stops halfway must also clear away its temporary file, or failed saves would
      // pile up in the directory.
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_FALSE(engine::AtomicFile::IsTemporaryName(entry.path().filename().string())) << entry.path();

      // Levels alone changes here, yet Coins must reach the disk too: a save writes the whole map,
      // including what the failed one left in memory.
      store.SetInt("Levels", 6);
      EXPECT_EQ(OnDisk(file), (std::map<std::string, std::int32_t, std::less<>>{{"Coins", 70}, {"Levels", 6}}));
      EXPECT_EQ(PreferenceStore(file).GetInt("Coins"), 70);
    }
  }
}

}  // namespace
