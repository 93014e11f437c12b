/*
 * Asks for two screenshot paths with one and the same time and checks that the second steps aside
 * for the file written in between.
 */
#include <gtest/gtest.h>

#include "engine/platform/ScreenshotFiles.h"
#include "support/TempDir.h"

namespace {

TEST(ScreenshotFilesTest, NewNamesNeverOverwriteAnEarlierShot) {
  testing_support::TempDir dir;
  const std::time_t when = 1'800'000'000;
  const auto first = engine::ScreenshotFiles::Next(dir.Path(), when);
  EXPECT_EQ(first.parent_path(), dir.Path());
  EXPECT_EQ(first.filename().string().rfind("screenshot-20", 0), 0u) << first;
  EXPECT_EQ(first.extension(), ".png");
  // With this file on disk, the same time must yield the "-2" name.
  testing_support::TempDir::WriteText(first, "x");
  const auto second = engine::ScreenshotFiles::Next(dir.Path(), when);
  EXPECT_NE(second, first);
  EXPECT_NE(second.string().find("-2.png"), std::string::npos);
}

}  // namespace
