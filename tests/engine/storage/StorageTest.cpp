/*
 * Checks how Storage records that a run's progress is not being kept, first through direct reports
 * and then through a data directory whose lock is already held. In the second test the order
 * counts: save two generations, take the lock, open the directory, load the preferences, and then
 * let Begin bring them together. The state is static, so both tests reset it when they finish.
 */
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/DirectoryLock.h"
#include "engine/storage/PreferenceStore.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

namespace {

using engine::Storage;
using testing_support::TempDir;

TEST(StorageTest, TheFirstReasonIsKeptAndTheNoticeIsTakenOnce) {
  Storage::Reset();
  EXPECT_TRUE(Storage::ProgressKept());
  EXPECT_FALSE(Storage::TakeNotice()) << "nothing to tell while progress is kept";

  Storage::ReportNotKept("data directory '/ro' cannot be written");
  Storage::ReportNotKept("save file '/ro/levelData.dat' not written");
  EXPECT_FALSE(Storage::ProgressKept());
  // The second report is dropped: the unwritable directory came first and is what the player
  // should be told, not a save that failed later.
  EXPECT_EQ(Storage::Problem(), "data directory '/ro' cannot be written");
  EXPECT_TRUE(Storage::TakeNotice());
  // Taking the notice uses it up, but ProgressKept stays false until Reset.
  EXPECT_FALSE(Storage::TakeNotice());

  Storage::Reset();
  EXPECT_TRUE(Storage::ProgressKept());
  EXPECT_TRUE(Storage::Problem().empty());
}

// A run whose data directory another game has: one error line, the notice, and neither the save
// files nor the preference store written, whatever the run changes.
TEST(StorageTest, ARunOnADirectoryInUseElsewhereSaysSoOnceAndKeepsNothing) {
  testing_support::QuietLog quiet;
  TempDir root;
  {
    // The block ends this store before the bytes are read and the lock is taken, so it plays no
    // part in the refused run.
    engine::PreferenceStore first(root / "prefs.dat");
    first.SetInt("Levels", 20);
    first.SetInt("Levels", 21);  // a previous generation too
  }
  const std::string prefsBefore = TempDir::ReadText(root / "prefs.dat");
  const std::string previousBefore = TempDir::ReadText(root / "prefs.dat.prev");
  engine::DirectoryLock::Refusal refusal;
  // This lock stands for the other game and is held by running until the test ends. It is taken in
  // the same process, so the later claim must be refused there too.
  const auto running = engine::DirectoryLock::Take(root.Path(), refusal);
  ASSERT_TRUE(running) << refusal.reason;

  engine::Log::ClearErrorLines();
  auto dir = engine::DataDirectory::Open(root.Path(), engine::DataDirectory::Claim::ThisProcess);
  // Opening succeeds although the directory is in use: the run may read it, and the refusal is
  // reported once Begin is called.
  ASSERT_TRUE(dir.Ok()) << dir.Error();
  engine::PreferenceStore prefs(root / "prefs.dat");
  Storage::Begin(*dir, prefs);

  const std::string line =
      "another Updraft is using the data directory '" + root.Path().string() + "'; this run's progress is not kept";
  // Comparing the whole vector checks the wording and also that Open, the store and Begin together
  // logged nothing else.
  EXPECT_EQ(engine::Log::ErrorLines(), std::vector<std::string>{line});
  EXPECT_FALSE(Storage::ProgressKept());
  EXPECT_EQ(Storage::Problem(), line);
  EXPECT_TRUE(Storage::TakeNotice());

  EXPECT_EQ(prefs.GetInt("Levels"), 21) << "the run reads what the other game kept";
  prefs.SetInt("DeathCount", 1);
  prefs.DeleteKey("Levels");
  EXPECT_EQ(prefs.GetInt("DeathCount"), 1) << "kept in memory for this run";
  EXPECT_FALSE(prefs.WriteError().empty());
  // DeleteAll normally removes the previous generation too, so it is the hardest test of the hold:
  // both files must keep their exact bytes.
  prefs.DeleteAll();
  EXPECT_EQ(TempDir::ReadText(root / "prefs.dat"), prefsBefore);
  EXPECT_EQ(TempDir::ReadText(root / "prefs.dat.prev"), previousBefore);
  EXPECT_EQ(engine::Log::ErrorLines().size(), 1u) << "held writes add no line of their own";
  engine::Log::ClearErrorLines();
  Storage::Reset();
}

}  // namespace
