/*
 * Runs a script whose valid first command is followed by a screenshot, and checks that the game
 * exits with status 2, leaving neither a state dump nor a picture.
 */
#include <gtest/gtest.h>

#include "support/RunGame.h"

namespace {

TEST(ScreenshotHeadlessEndToEndTest, AScreenshotInAHeadlessScriptIsRefusedBeforeAnythingRuns) {
  testing_support::TempDir work, data;
  const auto run = testing_support::RunGame(work.Path(), data.Path(), "frames 2\nscreenshot shot.png\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("script.txt:2: screenshot needs the window build"), std::string::npos) << run.errors;
  EXPECT_TRUE(run.dump.is_null()) << "nothing ran";
  EXPECT_FALSE(std::filesystem::exists(work.Path() / "shot.png"));
}

}  // namespace
