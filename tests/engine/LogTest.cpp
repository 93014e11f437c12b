#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "support/QuietLog.h"
#include "support/TestEngine.h"

namespace {

TEST(LogTest, TheFileStaysUnderItsCapWhenALineRepeatsEveryStep) {
  testing_support::TempDir dir;
  {
    testing_support::QuietLog quiet;
    engine::Log::OpenFile(dir.Path(), 1000);
    for (int i = 0; i < 500; ++i) engine::Log::Info("We hit something, Wall");
    engine::Log::Error("the last line");
    engine::Log::CloseFile();
  }
  const auto current = dir.Path() / "updraft.log";
  const auto previous = dir.Path() / "updraft.log.1";
  EXPECT_LE(std::filesystem::file_size(current), 1000u);
  EXPECT_LE(std::filesystem::file_size(previous), 1000u);
  const std::string text = [&] {
    std::ifstream in(current);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_NE(text.find("[error] the last line"), std::string::npos) << "the newest lines are kept";
  ASSERT_FALSE(engine::Log::ErrorLines().empty());
  EXPECT_EQ(engine::Log::ErrorLines().back(), "the last line");
  engine::Log::ClearErrorLines();
}

}  // namespace
