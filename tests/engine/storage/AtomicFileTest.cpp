/*
 * Writes, reads and cleans up real files in a temporary directory to check that a file holds
 * either its old or its new content, never a part. A write goes to a hidden temporary beside the
 * target, which takes the target's place only when complete; after success and failure alike no
 * temporary may remain. Failures are provoked with a file size limit, a directory in the way or a
 * missing parent. The clean-up tests rely on the temporary's name, which carries the id of the
 * process that wrote it.
 */
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "engine/storage/DeadProcess.h"
#include "engine/storage/NamedPipe.h"
#include "support/TempDir.h"

namespace {

using engine::AtomicFile;
using testing_support::TempDir;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Looks only at the directory itself, not below it, and uses AtomicFile's own naming rule, so it
// counts what the clean-up would recognise as a temporary.
int TemporaryFileCount(const std::filesystem::path& directory) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (AtomicFile::IsTemporaryName(entry.path().filename().string())) ++count;
  }
  return count;
}

// Makes writes beyond `bytes` fail with EFBIG for the life of the object. Unlike permissions,
// this stops root as well, and it fails the write in the middle, after the temporary file exists.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Going over the limit raises SIGXFSZ, which by default ends the process. It must be ignored
    // before the limit is set, so that the write returns an error instead.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    // Only the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
    // but could not restore a lowered hard limit.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The handler comes back after the limit is lifted; in the other order a write in between
    // could end the process.
    std::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous{};
  void (*previousHandler)(int);
};

TEST(AtomicFileTest, WriteReplacesWholeContentAndLeavesNoTemporary) {
  TempDir dir;
  const auto file = dir / "levelData.dat";
  ASSERT_TRUE(AtomicFile::Write(file, std::string_view("a longer first content")).Ok());
  // The second content is shorter on purpose: written over the first in place, without cutting the
  // file, it would leave "shortger first content".
  ASSERT_TRUE(AtomicFile::Write(file, std::string_view("short")).Ok());

  auto read = AtomicFile::Read(file);
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(AsText(*read), "short");
  EXPECT_EQ(TemporaryFileCount(dir.Path()), 0);
}

TEST(AtomicFileTest, EmptyContentIsAFileOfZeroBytes) {
  TempDir dir;
  ASSERT_TRUE(AtomicFile::Write(dir / "empty", std::string_view()).Ok());
  auto read = AtomicFile::Read(dir / "empty");
  ASSERT_TRUE(read.Ok());
  // An empty file is a success with no bytes, which callers can tell from a missing file, where
  // Read fails.
  EXPECT_TRUE(read->empty());
}

TEST(AtomicFileTest, OldContentSurvivesAWriteThatFailsMidway) {
  TempDir dir;
  const auto file = dir / "coinAccounts.dat";
  ASSERT_TRUE(AtomicFile::Write(file, std::string_view("old")).Ok());
  {
    // The limit holds for the whole process, so the block confines it to this one write. 16 of the
    // 4096 bytes fit before the write fails.
    FileSizeLimit limit(16);
    const auto failed = AtomicFile::Write(file, std::string(4096, 'n'));
    EXPECT_FALSE(failed.Ok());
    EXPECT_NE(failed.Error().find("coinAccounts.dat"), std::string::npos) << failed.Error();
  }
  EXPECT_EQ(TempDir::ReadText(file), "old");
  EXPECT_EQ(TemporaryFileCount(dir.Path()), 0);
}

TEST(AtomicFileTest, WriteFailsWhenADirectoryStandsInTheFilesPlace) {
  TempDir dir;
  std::filesystem::create_directory(dir / "playerstats.dat");
  // The inner folder keeps the directory from being empty, so a plain remove could not clear it
  // away, and it shows afterwards that nothing inside was lost.
  std::filesystem::create_directory(dir / "playerstats.dat" / "inside");
  EXPECT_FALSE(AtomicFile::Write(dir / "playerstats.dat", std::string_view("x")).Ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "playerstats.dat" / "inside"));
  EXPECT_EQ(TemporaryFileCount(dir.Path()), 0);
}

TEST(AtomicFileTest, WriteFailsIntoAMissingDirectory) {
  TempDir dir;
  // Write does not create parent directories; whoever calls it has to make them first.
  EXPECT_FALSE(AtomicFile::Write(dir / "missing" / "file", std::string_view("x")).Ok());
}

TEST(AtomicFileTest, ReadRefusesWhatIsNotAWholeSmallRegularFile) {
  TempDir dir;
  TempDir::WriteText(dir / "big", std::string(100, 'b'));
  std::filesystem::create_directory(dir / "folder");

  EXPECT_FALSE(AtomicFile::Read(dir / "absent").Ok());
  EXPECT_FALSE(AtomicFile::Read(dir / "folder").Ok());
  // The second argument is the largest size accepted, the limit included: 100 bytes fail at 99 and
  // pass at 100.
  const auto tooBig = AtomicFile::Read(dir / "big", 99);
  ASSERT_FALSE(tooBig.Ok());
  EXPECT_NE(tooBig.Error().find("too large"), std::string::npos) << tooBig.Error();
  EXPECT_TRUE(AtomicFile::Read(dir / "big", 100).Ok());
}

TEST(AtomicFileTest, RemovesOnlyOurStaleTemporaries) {
  TempDir dir;
  const std::string dead = testing_support::DeadProcessId();
  // A temporary's name is a dot, the target's name, a dot, the process id, a dash, a number and
  // the suffix. The id decides whether it is stale.
  TempDir::WriteText(dir / (".levelData.dat." + dead + "-0.updraft-tmp"), "half");
  // This process's own id counts as stale too, unlike the id of another process that is still
  // running.
  TempDir::WriteText(dir / (".prefs.dat." + std::to_string(::getpid()) + "-3.updraft-tmp"), "half");
  TempDir::WriteText(dir / "levelData.dat", "kept");
  TempDir::WriteText(dir / "notes.updraft-tmp", "kept: not hidden, so not one of ours");
  TempDir::WriteText(dir / ".hidden", "kept");

  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir.Path()), 2);
  EXPECT_EQ(TemporaryFileCount(dir.Path()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "levelData.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir / "notes.updraft-tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / ".hidden"));
  // A missing directory counts as nothing to remove, not as an error.
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir / "no-such-directory"), 0);
}

}  // namespace

namespace {

// A process that is still running may be in the middle of its write (the save tool beside the
// game): its temporary stays until that process has ended.
TEST(AtomicFileTest, KeepsTheTemporaryOfAProcessStillRunning) {
  TempDir dir;
  // The parent process stands in for the other program. This process's own id would not do,
  // because such a temporary is removed.
  const auto live = dir / (".levelData.dat." + std::to_string(::getppid()) + "-0.updraft-tmp");
  TempDir::WriteText(live, "in progress");
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir.Path()), 0);
  EXPECT_TRUE(std::filesystem::exists(live));
}

}  // namespace

namespace {

TEST(AtomicFileTest, ANamedPipeIsRefusedAtOnceNotWaitedOn) {
  TempDir dir;
  const auto pipe = dir / "prefs.dat";
  ASSERT_TRUE(testing_support::MakeNamedPipe(pipe));
  // Starts as a failure with a text of its own, so a read that never finished cannot pass for the
  // expected refusal.
  engine::Result<std::vector<std::uint8_t>> read = engine::Result<std::vector<std::uint8_t>>::Failure("not run");
  // Opening a pipe for reading normally blocks until someone opens it for writing, so a plain open
  // would hang here, before the file's type could be checked.
  EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(pipe, [&] { read = AtomicFile::Read(pipe); }));
  ASSERT_FALSE(read.Ok());
  EXPECT_NE(read.Error().find("not a regular file"), std::string::npos) << read.Error();
}

TEST(AtomicFileTest, WriteKeepingPreviousMovesTheOldContentAside) {
  TempDir dir;
  const auto file = dir / "levelData.dat";
  const auto previous = dir / "levelData.dat.prev";
  auto bytes = [](std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };

  ASSERT_TRUE(AtomicFile::WriteKeepingPrevious(file, bytes("first"), previous).Ok());
  EXPECT_FALSE(std::filesystem::exists(previous)) << "a missing file has no generation to keep";
  // Each write moves the generations on by one: the current content becomes the previous one, and
  // the older previous one is dropped.
  ASSERT_TRUE(AtomicFile::WriteKeepingPrevious(file, bytes("second"), previous).Ok());
  EXPECT_EQ(TempDir::ReadText(previous), "first");
  ASSERT_TRUE(AtomicFile::WriteKeepingPrevious(file, bytes("third"), previous).Ok());
  EXPECT_EQ(TempDir::ReadText(file), "third");
  EXPECT_EQ(TempDir::ReadText(previous), "second");
  EXPECT_EQ(TemporaryFileCount(dir.Path()), 0);

  // The two generations are separate files: changing one leaves the other.
  ASSERT_TRUE(AtomicFile::Write(file, std::string_view("fourth")).Ok());
  // A plain Write does not move the generations on, so "third" is gone and the previous file still
  // holds "second".
  EXPECT_EQ(TempDir::ReadText(previous), "second");
}

TEST(AtomicFileTest, AFailedWriteKeepingPreviousLeavesBothGenerations) {
  TempDir dir;
  const auto file = dir / "coinAccounts.dat";
  const auto previous = dir / "coinAccounts.dat.prev";
  ASSERT_TRUE(AtomicFile::Write(file, std::string_view("current")).Ok());
  ASSERT_TRUE(AtomicFile::Write(previous, std::string_view("older")).Ok());
  {
    FileSizeLimit limit(16);
    const std::vector<std::uint8_t> big(4096, 'n');
    // The new content must be complete before either file is touched. Moving "current" aside first
    // would lose "older" and leave no current file when the write then fails.
    EXPECT_FALSE(AtomicFile::WriteKeepingPrevious(file, big, previous).Ok());
  }
  EXPECT_EQ(TempDir::ReadText(file), "current");
  EXPECT_EQ(TempDir::ReadText(previous), "older");
  EXPECT_EQ(TemporaryFileCount(dir.Path()), 0);
}

}  // namespace
