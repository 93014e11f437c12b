/*
 * Opens data directories on disk and checks which names, sizes and states they accept. Opening
 * creates the directory, tries whether it can be written, takes the lock if a claim is asked for,
 * and clears stale temporaries. Records are then reached by names with one leading slash, and a
 * write can keep the intact old file as a previous generation. Three separate conditions stop or
 * explain failed writes: a hold set by the caller, a directory that takes no files, and a claim
 * that someone else already has. Reading stays possible under a hold or a refused claim.
 */
#include "engine/storage/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>


#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/DeadProcess.h"
#include "engine/storage/DirectoryLock.h"
#include "support/TempDir.h"

namespace {

using engine::DataDirectory;
using testing_support::TempDir;

TEST(DataDirectoryTest, OverrideIsCreatedAndCleanedOfStaleTemporaries) {
  TempDir root;
  // Neither folder exists yet, so Open has to create both levels.
  const auto path = root / "nested/data";
  {
    auto first = DataDirectory::Open(path);
    ASSERT_TRUE(first.Ok()) << first.Error();
    EXPECT_EQ(first->Path(), path);
  }
  const std::string stale = ".skinsManager.dat." + testing_support::DeadProcessId() + "-0.updraft-tmp";
  TempDir::WriteText(path / stale, "interrupted");
  // The clean-up is part of opening: the leftover carries the id of an ended process and is gone
  // before any record is read.
  auto reopened = DataDirectory::Open(path);
  ASSERT_TRUE(reopened.Ok());
  EXPECT_FALSE(std::filesystem::exists(path / stale));
}

TEST(DataDirectoryTest, OpenFailsWhereAFileStands) {
  TempDir root;
  TempDir::WriteText(root / "file", "x");
  EXPECT_FALSE(DataDirectory::Open(root / "file").Ok());
}

TEST(DataDirectoryTest, DefaultPathIsTheAppFolderUnderTheUsersDataHome) {
  TempDir home;
  const char* previous = ::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. The pointer itself
  // is later used only to tell whether the variable was set.
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  auto path = DataDirectory::DefaultPath();
  // The environment is restored before the checks, since a failed ASSERT leaves the test at once
  // and later tests would see the changed value. A variable that was unset is unset again, not
  // made empty.
  if (previous) ::setenv("XDG_DATA_HOME", saved.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");

  ASSERT_TRUE(path.Ok()) << path.Error();
  EXPECT_EQ(*path, home.Path() / "updraft");
  EXPECT_TRUE(std::filesystem::is_directory(*path));
}

TEST(DataDirectoryTest, OnlyPlainSlashNamesReachFiles) {
  // Inside a folder of the test's own, so that what is beside the data directory is known.
  TempDir outer;
  const std::filesystem::path root = outer / "data";
  auto dir = DataDirectory::Open(root);
  ASSERT_TRUE(dir.Ok());

  for (const std::string good : {"/levelData.dat", "/a", "/.hidden", "/name with space"}) {
    auto path = dir->PathOf(good);
    ASSERT_TRUE(path.Ok()) << good;
    EXPECT_EQ(path->parent_path(), root) << good;
  }
  // The last name is built with its length so that it keeps the zero byte. A C file function would
  // stop there and see "/a", which is a valid name for another file.
  const std::string badNames[] = {"levelData.dat", "/", "", "//x", "/a/b", "/..", "/.", "/a\\b", std::string("/a\0b", 4)};
  // Each operation has to refuse the name by itself, as callers may use any of them without asking
  // PathOf first.
  for (const std::string& bad : badNames) {
    EXPECT_FALSE(dir->PathOf(bad).Ok()) << bad;
    EXPECT_FALSE(dir->Exists(bad)) << bad;
    EXPECT_FALSE(dir->ReadBytes(bad).Ok()) << bad;
    EXPECT_FALSE(dir->WriteBytes(bad, std::vector<std::uint8_t>{1}).Ok()) << bad;
    EXPECT_FALSE(dir->Delete(bad).Ok()) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(outer / "x"));
}

TEST(DataDirectoryTest, FileLifecycle) {
  TempDir root;
  auto dir = DataDirectory::Open(root.Path());
  ASSERT_TRUE(dir.Ok());
  // Includes 0 and 255, so a read or write that treated the content as text or stopped at a zero
  // byte would be noticed.
  const std::vector<std::uint8_t> bytes{0, 1, 2, 255};

  EXPECT_FALSE(dir->Exists("/Challenge.dat"));
  EXPECT_FALSE(dir->ReadBytes("/Challenge.dat").Ok());
  ASSERT_TRUE(dir->WriteBytes("/Challenge.dat", bytes).Ok());
  EXPECT_TRUE(dir->Exists("/Challenge.dat"));
  auto read = dir->ReadBytes("/Challenge.dat");
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(*read, bytes);
  EXPECT_TRUE(std::filesystem::exists(root / "Challenge.dat"));

  EXPECT_TRUE(dir->Delete("/Challenge.dat").Ok());
  EXPECT_FALSE(dir->Exists("/Challenge.dat"));
  EXPECT_TRUE(dir->Delete("/Challenge.dat").Ok()) << "deleting a missing file is not an error";
}

TEST(DataDirectoryTest, ADirectoryInAFilesPlaceExistsButDoesNotRead) {
  TempDir root;
  auto dir = DataDirectory::Open(root.Path());
  ASSERT_TRUE(dir.Ok());
  std::filesystem::create_directory(root / "levelData.dat");
  // Exists answers for any kind of entry. A caller can thus tell a record that is missing from one
  // that is there but cannot be read.
  EXPECT_TRUE(dir->Exists("/levelData.dat"));
  EXPECT_FALSE(dir->ReadBytes("/levelData.dat").Ok());
}

}  // namespace

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(DataDirectoryTest, FilesLargerThanAnyRecordAreRefusedUnread) {
  TempDir root;
  auto dir = DataDirectory::Open(root.Path());
  ASSERT_TRUE(dir.Ok());
  // The limit is inclusive: exactly MaxFileBytes is read, one byte more is refused.
  TempDir::WriteText(root / "levelData.dat", std::string(DataDirectory::MaxFileBytes, 'x'));
  TempDir::WriteText(root / "goldAmount.dat", std::string(DataDirectory::MaxFileBytes + 1, 'x'));
  EXPECT_TRUE(dir->ReadBytes("/levelData.dat").Ok());
  const auto tooLarge = dir->ReadBytes("/goldAmount.dat");
  ASSERT_FALSE(tooLarge.Ok());
  EXPECT_NE(tooLarge.Error().find("too large"), std::string::npos) << tooLarge.Error();
}

// Only an intact current file becomes the previous generation: a damaged one never replaces a
// good previous one.
TEST(DataDirectoryTest, AWriteKeepsTheIntactCurrentFileAsThePreviousGeneration) {
  TempDir root;
  auto dir = DataDirectory::Open(root.Path());
  ASSERT_TRUE(dir.Ok());
  // WriteBytes applies this check to the file being replaced, not to the new bytes. The test for
  // empty comes first because bytes[0] needs at least one byte.
  auto intact = [](std::span<const std::uint8_t> bytes) { return !bytes.empty() && bytes[0] == 'g'; };

  ASSERT_TRUE(dir->WriteBytes("/levelData.dat", Bytes("good 1"), intact).Ok());
  // The first write finds no current file, so there is nothing to keep.
  EXPECT_FALSE(dir->PreviousExists("/levelData.dat"));
  ASSERT_TRUE(dir->WriteBytes("/levelData.dat", Bytes("good 2"), intact).Ok());
  ASSERT_TRUE(dir->PreviousExists("/levelData.dat"));
  EXPECT_EQ(*dir->ReadPreviousBytes("/levelData.dat"), Bytes("good 1"));
  EXPECT_EQ(*dir->PreviousPathOf("/levelData.dat"), root / "levelData.dat.prev");

  // Written past the DataDirectory, as damage from outside would be, so no generation is moved by
  // this step.
  TempDir::WriteText(root / "levelData.dat", "damaged");
  ASSERT_TRUE(dir->WriteBytes("/levelData.dat", Bytes("good 3"), intact).Ok());
  // "damaged" does not start with 'g', so it is overwritten without being kept. Had it been moved
  // aside, it would have replaced "good 1", the only intact older copy.
  EXPECT_EQ(*dir->ReadPreviousBytes("/levelData.dat"), Bytes("good 1"));
  EXPECT_EQ(*dir->ReadBytes("/levelData.dat"), Bytes("good 3"));

  ASSERT_TRUE(dir->WriteBytes("/levelData.dat", Bytes("plain")).Ok());
  EXPECT_EQ(*dir->ReadPreviousBytes("/levelData.dat"), Bytes("good 1")) << "no check, no generation kept";

  // Delete takes both generations; a previous file left behind could bring a deleted record back
  // when a reader falls back to it.
  ASSERT_TRUE(dir->Delete("/levelData.dat").Ok());
  EXPECT_FALSE(dir->Exists("/levelData.dat"));
  EXPECT_FALSE(dir->PreviousExists("/levelData.dat")) << "a deleted file leaves no generation behind";
}

TEST(DataDirectoryTest, HeldWritesLeaveEveryFileAsItWas) {
  TempDir root;
  auto dir = DataDirectory::Open(root.Path());
  ASSERT_TRUE(dir.Ok());
  ASSERT_TRUE(dir->WriteBytes("/levelData.dat", Bytes("level 5")).Ok());
  dir->HoldWrites("the markers could not be read");

  // The refusal has to carry both the reason given to HoldWrites and the full path, so the message
  // tells what was not saved and why.
  const auto written = dir->WriteBytes("/levelData.dat", Bytes("level 2"));
  ASSERT_FALSE(written.Ok());
  EXPECT_NE(written.Error().find("the markers could not be read"), std::string::npos) << written.Error();
  EXPECT_NE(written.Error().find((root / "levelData.dat").string()), std::string::npos) << written.Error();
  // Deleting changes the stored data as much as writing does, so the hold covers it too.
  EXPECT_FALSE(dir->Delete("/levelData.dat").Ok());
  EXPECT_EQ(TempDir::ReadText(root / "levelData.dat"), "level 5");
}

TEST(DataDirectoryTest, ADirectoryThatCannotBeWrittenOpensAndSaysWhy) {
  TempDir root;
  auto writable = DataDirectory::Open(root.Path());
  ASSERT_TRUE(writable.Ok());
  EXPECT_TRUE(writable->WriteProblem().empty()) << writable->WriteProblem();
  // Open finds out whether it can write by making a file, so the directory must be empty again
  // afterwards.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 0) << "the trial leaves nothing";

  // Permission bits do not stop root, so the case needs a kernel file system that takes no new
  // files from anyone, such as sysfs.
  const std::filesystem::path readOnly = "/sys/kernel";
  const std::filesystem::path trial = readOnly / "updraft-test-trial";
  // O_EXCL makes the open fail if the name already exists, so the unlink below can remove only a
  // file made here.
  const int fd = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(trial.c_str());
  }
  // By now fd is closed and serves only as a flag: 0 or more means the directory did accept a
  // file, so the case cannot be tested here.
  if (!std::filesystem::is_directory(readOnly) || fd >= 0) GTEST_SKIP() << "no unwritable directory here";
  auto dir = DataDirectory::Open(readOnly);
  // Being unable to write does not fail the open. Callers must ask WriteProblem, or they learn of
  // it only at the first save.
  ASSERT_TRUE(dir.Ok()) << dir.Error();
  EXPECT_FALSE(dir->WriteProblem().empty());
}

// The game's claim: one process per directory.
TEST(DataDirectoryTest, AClaimHoldsTheDirectoryWhileTheOpenedDirectoryOrACopyOfItLives) {
  TempDir root;
  const auto claim = DataDirectory::Claim::ThisProcess;
  // An optional lets the test end the object's life at a chosen moment with reset, which is what
  // releases its share of the claim.
  std::optional<DataDirectory> first = std::move(DataDirectory::Open(root.Path(), claim)).Value();
  EXPECT_FALSE(first->InUseElsewhere());
  EXPECT_TRUE(first->LockProblem().empty()) << first->LockProblem();
  EXPECT_TRUE(first->WriteBytes("/levelData.dat", Bytes("level 5")).Ok());
  // The copy shares the claim instead of taking its own, so resetting the first object does not
  // free the directory.
  std::optional<DataDirectory> copy = *first;
  first.reset();

  // A second claim is refused even within the same process. Open still succeeds, so the caller has
  // to ask InUseElsewhere.
  auto second = DataDirectory::Open(root.Path(), claim);
  ASSERT_TRUE(second.Ok()) << second.Error();
  EXPECT_TRUE(second->InUseElsewhere()) << "the copy still holds it";
  // An open without a claim neither takes the directory nor minds who has it.
  auto unclaimed = DataDirectory::Open(root.Path());
  ASSERT_TRUE(unclaimed.Ok());
  EXPECT_FALSE(unclaimed->InUseElsewhere());

  copy.reset();
  auto third = DataDirectory::Open(root.Path(), claim);
  ASSERT_TRUE(third.Ok());
  // The refused second object is still alive here, which shows that a failed claim holds nothing
  // and does not block later ones.
  EXPECT_FALSE(third->InUseElsewhere()) << "free once the last copy is gone";
  EXPECT_TRUE(third->HeldBecause().empty());
}

// A second game on a directory another one has: it may read, but writes nothing, deletes nothing,
// and leaves even the temporaries alone (the other may be mid-save).
TEST(DataDirectoryTest, AClaimOnADirectoryInUseElsewhereTouchesNothingInIt) {
  TempDir root;
  TempDir::WriteText(root / "levelData.dat", "level 5");
  const std::string stale = ".levelData.dat." + testing_support::DeadProcessId() + "-0.updraft-tmp";
  TempDir::WriteText(root / stale, "interrupted");
  engine::DirectoryLock::Refusal refusal;
  // Plays the other game by taking the lock directly. It has to stay in scope to the end of the
  // test, or the directory would become free.
  const auto running = engine::DirectoryLock::Take(root.Path(), refusal);
  ASSERT_TRUE(running) << refusal.reason;
  const auto entries = [&root] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root.Path())) names.insert(entry.path().filename());
    return names;
  };
  // Listed after the lock is taken, so anything the lock itself may leave in the directory is
  // already in the set and does not count as a change.
  const std::set<std::string> before = entries();

  auto dir = DataDirectory::Open(root.Path(), DataDirectory::Claim::ThisProcess);
  ASSERT_TRUE(dir.Ok()) << dir.Error();
  EXPECT_TRUE(dir->InUseElsewhere());
  // The directory itself can be written, so this stays empty; that someone else has it is reported
  // separately and asks for a different message.
  EXPECT_TRUE(dir->WriteProblem().empty()) << dir->WriteProblem();
  EXPECT_EQ(*dir->ReadBytes("/levelData.dat"), Bytes("level 5"));
  const auto written = dir->WriteBytes("/levelData.dat", Bytes("level 2"));
  ASSERT_FALSE(written.Ok());
  EXPECT_NE(written.Error().find("another Updraft is using the data directory '" + root.Path().string() + "'"),
            std::string::npos)
      << written.Error();
  EXPECT_FALSE(dir->Delete("/levelData.dat").Ok());

  EXPECT_EQ(TempDir::ReadText(root / "levelData.dat"), "level 5");
  // The temporary belongs to an ended process, so an ordinary open would remove it. Its survival
  // shows that the claim is settled before the clean-up.
  EXPECT_EQ(TempDir::ReadText(root / stale), "interrupted");
  EXPECT_EQ(entries(), before) << "no file made or removed";
}

// Nothing can be written to a directory that takes no file, so it is not claimed: runs on it (tests
// run many games at once on one) are each told it cannot be written, not that another has it.
TEST(DataDirectoryTest, ADirectoryThatTakesNoFileIsNotClaimed) {
  const std::filesystem::path readOnly = "/sys/kernel";
  auto first = DataDirectory::Open(readOnly, DataDirectory::Claim::ThisProcess);
  if (!first.Ok() || first->WriteProblem().empty()) GTEST_SKIP() << "no unwritable directory here";
  // The first object is still alive, so had it claimed the directory, this open would report it as
  // in use elsewhere.
  auto second = DataDirectory::Open(readOnly, DataDirectory::Claim::ThisProcess);
  ASSERT_TRUE(second.Ok()) << second.Error();
  EXPECT_FALSE(second->InUseElsewhere());
  EXPECT_FALSE(second->WriteProblem().empty());
}

}  // namespace
