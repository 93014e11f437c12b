#include "engine/storage/DirectoryLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/TempDir.h"

namespace {

using engine::DirectoryLock;
using testing_support::TempDir;

// 0 from a child that got the directory, 1 from one refused because it is in use, 2 otherwise.
int TakeInAChild(const std::filesystem::path& dir) {
  const pid_t child = ::fork();
  if (child == 0) {
    DirectoryLock::Refusal refusal;
    ::_exit(DirectoryLock::Take(dir, refusal) ? 0 : refusal.inUse ? 1 : 2);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(DirectoryLockTest, OneHolderAtATimeInThisProcessOrAnother) {
  TempDir root;
  DirectoryLock::Refusal refusal;
  auto first = DirectoryLock::Take(root.Path(), refusal);
  ASSERT_TRUE(first) << refusal.reason;

  EXPECT_FALSE(DirectoryLock::Take(root.Path(), refusal)) << "the lock is per holder, not per process";
  EXPECT_TRUE(refusal.inUse) << refusal.reason;
  EXPECT_EQ(TakeInAChild(root.Path()), 1);

  // Moving the hold keeps it; only the end of the last owner lets go.
  DirectoryLock moved = std::move(*first);
  first.reset();
  EXPECT_EQ(TakeInAChild(root.Path()), 1);
  { DirectoryLock gone = std::move(moved); }
  EXPECT_EQ(TakeInAChild(root.Path()), 0);
  EXPECT_TRUE(DirectoryLock::Take(root.Path(), refusal)) << refusal.reason;
}

// The system lets go of a holder's lock when its process ends, whether it exits or is killed, so
// that a crashed game never leaves its directory held.
TEST(DirectoryLockTest, FreeOnceTheHoldingProcessEndsHoweverItEnds) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "exits");
    TempDir root;
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      DirectoryLock::Refusal refusal;
      auto held = DirectoryLock::Take(root.Path(), refusal);
      const char byte = held ? 'y' : 'n';
      (void)!::write(ready[1], &byte, 1);
      char wait = 0;
      (void)!::read(release[0], &wait, 1);  // until the parent says or the process is killed
      ::_exit(0);                           // without letting go first: the exit does it
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    DirectoryLock::Refusal refusal;
    EXPECT_FALSE(DirectoryLock::Take(root.Path(), refusal));
    EXPECT_TRUE(refusal.inUse);

    if (killed) {
      ::kill(holder, SIGKILL);
    } else {
      (void)!::write(release[1], "x", 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_EQ(killed, WIFSIGNALED(status));
    EXPECT_TRUE(DirectoryLock::Take(root.Path(), refusal)) << refusal.reason;
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  }
}

TEST(DirectoryLockTest, AMissingDirectoryIsMadeAndAPathThatCannotBeOneIsRefused) {
  TempDir root;
  DirectoryLock::Refusal refusal;
  EXPECT_TRUE(DirectoryLock::Take(root / "new/data", refusal)) << refusal.reason;
  EXPECT_TRUE(std::filesystem::is_directory(root / "new/data"));

  TempDir::WriteText(root / "file", "x");
  for (const auto& path : {root / "file", root / "file/data"}) {
    EXPECT_FALSE(DirectoryLock::Take(path, refusal)) << path;
    EXPECT_FALSE(refusal.inUse) << path;
    EXPECT_NE(refusal.reason.find(path.string()), std::string::npos) << refusal.reason;
  }
}

}  // namespace
