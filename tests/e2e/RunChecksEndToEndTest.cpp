#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunGame.h"

namespace {

using testing_support::RunGame;
using testing_support::TempDir;

// Each of these was once found only after the run (status 1 at the end, or status 0 for a run
// that did nothing), or not at all; each now stops the game before a frame runs.
TEST(RunChecksEndToEnd, BadFlagsAndScriptsStopTheGameBeforeAnythingRuns) {
  TempDir work;
  struct Case {
    std::string script;
    std::vector<std::string> extra;
    std::string message;
  };
  const Case cases[] = {
      {"frames 1\n", {"--script", work.Path().string()}, "--script: '" + work.Path().string() + "' is not a regular file"},
      {"frames 1\n", {"--dump", "/no-such-directory/dump.json"}, "--dump: cannot write '/no-such-directory/dump.json'"},
      {"frames 1\n", {"--dump", work.Path().string()}, "--dump: '" + work.Path().string() + "' is a directory"},
      {"frames 1\n", {"--seconds", "1e300"}, "--seconds is too long"},
      {"frames 1\nwait 1e300\n", {}, "script.txt:2: 'wait 1e300' is longer than a run can count"},
      {"down 2 3\n", {}, "script.txt:1: 'down 2 3' is off the screen"},
      {"frames 1\ndump /no-such-directory/mid.json\n", {}, "script.txt:2: dump: cannot write"},
      {std::string("\x7f\x1b[2J\xff\x01 1\n"), {}, "script.txt:1: unknown command '\\x7F\\x1B[2J\\xFF\\x01'"},
  };
  for (const Case& c : cases) {
    TempDir player;
    const auto run = RunGame(work.Path(), player.Path(), c.script, c.extra);
    EXPECT_EQ(run.status, 2) << c.message << "\n" << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    for (const char ch : run.errors) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << c.message;
    EXPECT_TRUE(run.dump.is_null()) << c.message;
    EXPECT_TRUE(std::filesystem::is_empty(player.Path())) << c.message << ": the player's data was not touched";
  }
}

// A data directory that exists but takes no files: the run goes on, and says once, at the start,
// that its progress is not being kept.
TEST(RunChecksEndToEnd, ADataDirectoryThatCannotBeWrittenIsReportedAtTheStart) {
  // Permission bits do not stop root; a kernel file system that takes no new files does.
  const std::filesystem::path readOnly = "/sys/kernel";
  const std::filesystem::path trial = readOnly / "updraft-test-trial";
  const int fd = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(trial.c_str());
  }
  if (!std::filesystem::is_directory(readOnly) || fd >= 0) GTEST_SKIP() << "no unwritable directory here";

  TempDir work;
  const auto run = RunGame(work.Path(), readOnly, "frames 3\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string warning = "data directory '" + readOnly.string() + "' cannot be written";
  const std::size_t at = run.errors.find(warning);
  ASSERT_NE(at, std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find(warning, at + 1), std::string::npos) << "said once: " << run.errors;
  EXPECT_NE(run.errors.find("progress will not be kept"), std::string::npos) << run.errors;
  ASSERT_TRUE(run.dump.is_object());
  EXPECT_EQ(run.dump["frame"], 3);
}

}  // namespace
