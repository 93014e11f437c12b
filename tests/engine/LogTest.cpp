/*
 * Checks the engine's file log and its in-memory list of error lines against real files in a
 * temporary directory. The tests open the log with a cap, write lines, close it, and read back
 * updraft.log and updraft.log.1, where older lines are moved. The log is static state shared by
 * the whole process, so the fixture clears the errors before a test and closes the file after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/NamedPipe.h"
#include "support/QuietLog.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::ClearErrorLines(); }
  void TearDown() override {
    // The log must let go of its file before dir is destroyed, and fixture members go only after
    // TearDown.
    engine::Log::CloseFile();
    engine::Log::ClearErrorLines();
  }
  std::filesystem::path Current() const { return dir.Path() / "updraft.log"; }
  std::filesystem::path Previous() const { return dir.Path() / "updraft.log.1"; }

  testing_support::QuietLog quiet;
  testing_support::TempDir dir;
};

TEST_F(LogTest, TheFileStaysUnderItsCapWhenALineRepeatsEveryStep) {
  engine::Log::OpenFile(dir.Path(), 1000);
  // A line takes 30 bytes with its tag and newline, so 500 of them make 15000 bytes against a cap
  // of 1000 and the log has to roll over many times.
  for (int i = 0; i < 500; ++i) engine::Log::Info("We hit something, Wall");
  engine::Log::Error("the last line");
  engine::Log::CloseFile();
  EXPECT_LE(std::filesystem::file_size(Current()), 1000u);
  EXPECT_LE(std::filesystem::file_size(Previous()), 1000u);
  EXPECT_EQ(Lines(Current()).back(), "[error] the last line") << "the newest lines are kept";
  ASSERT_FALSE(engine::Log::ErrorLines().empty());
  EXPECT_EQ(engine::Log::ErrorLines().back(), "the last line");
}

// A crushing wall pressed for over an hour of physics steps at the game's own cap: both files stay under it, and every
// line in them is whole, word for word.
TEST_F(LogTest, AnHourOfALineEveryStepKeepsBothFilesUnderTheCapWithEveryLineWhole) {
  constexpr std::size_t cap = 1 << 20;
  engine::Log::OpenFile(dir.Path(), cap);
  // At 27 bytes a line this writes 6750000 bytes, more than six times the cap of 1048576, so the
  // previous file has been replaced several times by the end.
  for (int i = 0; i < 250000; ++i) engine::Log::Info("We hit sth Crushing");
  engine::Log::CloseFile();
  for (const auto& file : {Current(), Previous()}) {
    SCOPED_TRACE(file.string());
    EXPECT_LE(std::filesystem::file_size(file), cap);
    const auto lines = Lines(file);
    EXPECT_GT(lines.size(), 1000u);
    for (const std::string& line : lines) ASSERT_EQ(line, "[info] We hit sth Crushing");
  }
}

TEST_F(LogTest, ALineLongerThanTheCapIsCutToFitAndKeepsItsBeginning) {
  engine::Log::OpenFile(dir.Path(), 100);
  engine::Log::Info("short");
  const std::string longLine = "save file '/data/" + std::string(300, 'x') + "'";
  engine::Log::Error(longLine);
  engine::Log::CloseFile();
  EXPECT_LE(std::filesystem::file_size(Current()), 100u);
  const auto lines = Lines(Current());
  // The short line is gone from the current file, so the log rolled over before it wrote the cut
  // one.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("[error] save file '/data/xxx", 0), 0u) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" [cut]")) << lines[0];
  EXPECT_EQ(engine::Log::ErrorLines().back(), longLine) << "the line itself is kept whole in memory";
}

TEST_F(LogTest, AFileAlreadyOverTheCapIsMovedAsideAtTheFirstLine) {
  std::ofstream(Current()) << std::string(5000, 'o') << '\n';
  engine::Log::OpenFile(dir.Path(), 1000);
  engine::Log::Info("fresh");
  engine::Log::CloseFile();
  EXPECT_EQ(Lines(Current()), std::vector<std::string>{"[info] fresh"});
  // The 5000 letters and the newline arrive whole: moving a file aside does not trim it to the
  // cap.
  EXPECT_EQ(std::filesystem::file_size(Previous()), 5001u);
}

// A named pipe in the log's place once hung the game at start, waiting for a reader.
TEST_F(LogTest, SomethingElseInTheFilesPlaceIsReportedAndNotWaitedOn) {
  const struct {
    const char* name;
    bool (*make)(const std::filesystem::path&);
  } cases[] = {
      {"a named pipe", [](const std::filesystem::path& p) { return testing_support::MakeNamedPipe(p); }},
      {"a directory", [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // create_directory returns true only for a new directory, so the pipe of the first case has to
    // go first.
    std::filesystem::remove_all(Current());
    engine::Log::ClearErrorLines();
    ASSERT_TRUE(c.make(Current()));
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(Current(), [&] { engine::Log::OpenFile(dir.Path()); }));
    engine::Log::Info("still logging");
    // The failed open is the one error; the Info call after it adds none.
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_NE(engine::Log::ErrorLines()[0].find(Current().string()), std::string::npos) << engine::Log::ErrorLines()[0];
    engine::Log::CloseFile();
  }
}

}  // namespace
