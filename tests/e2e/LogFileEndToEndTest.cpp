#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/NamedPipe.h"
#include "support/RunGame.h"

namespace {

// A named pipe in the log file's place once hung the game before its first frame.
TEST(LogFileEndToEnd, ANamedPipeInTheLogsPlaceIsReportedAndTheRunGoesOn) {
  testing_support::TempDir work, player;
  const std::filesystem::path log = player.Path() / "updraft.log";
  ASSERT_TRUE(testing_support::MakeNamedPipe(log));
  testing_support::GameRun run;
  EXPECT_TRUE(testing_support::ReturnsWithoutAWriter(log, [&] {
    run = testing_support::RunGame(work.Path(), player.Path(), "frames 30\n", {"--screen", "Game"});
  }));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("log file '" + log.string() + "'"), std::string::npos) << run.errors;
  ASSERT_TRUE(run.dump.is_object()) << run.errors;
  EXPECT_EQ(run.dump["frame"], 30);
}

}  // namespace
