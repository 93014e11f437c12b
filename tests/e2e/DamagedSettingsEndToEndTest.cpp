/*
 * Runs the window build once for each kind of unusable settings file, each time in a temporary
 * directory of its own. The case's `make` puts the bad entry in place before the game starts; the
 * test then waits for the complaint in the log, ends the game with SIGTERM and looks at what is
 * left. The log and the settings path are judged only after the exit, because the sound file is
 * written then.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "WindowBuild.h"
#include "engine/platform/settings/PlayerSettingsFile.h"
#include "engine/storage/NamedPipe.h"
#include "support/RunGame.h"

namespace {

using testing_support::TempDir;

// A settings file the window build cannot use: one line says so, the game runs on its defaults
// and closes cleanly, and where it can it writes a sound file at exit, so that the next start is
// quiet.
TEST(DamagedSettingsEndToEnd, TheGameRunsOnDefaultsAndTheNextStartFindsASoundFile) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* said;
    bool replaced;  // a sound file is in its place after the run
  };
  const Case cases[] = {
      {"random bytes", [](const auto& f) { std::ofstream(f) << "\x13\x99garbage"; }, "not a settings file", true},
      {"cut short", [](const auto& f) { std::ofstream(f) << R"({"version": 1, "window": {"wid)"; }, "Settings file", true},
      {"a named pipe", [](const auto& f) { testing_support::MakeNamedPipe(f); }, "not a regular file", true},
      {"a directory", [](const auto& f) { std::filesystem::create_directory(f); }, "not a regular file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work;
    const std::filesystem::path player = work.Path() / "player";
    std::filesystem::create_directories(player);
    const std::filesystem::path config = testing_support::WindowBuildConfigHome(player) / "updraft";
    std::filesystem::create_directories(config);
    const std::filesystem::path file = config / std::string(engine::PlayerSettingsFile::FileName);
    c.make(file);

    const pid_t game = testing_support::StartWindowBuild(player, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    // Must end the test here: `kill` with 0 or -1 would signal a whole group of processes, not one
    // game.
    ASSERT_GT(game, 0);
    // A missing message does not stop the test, so the game is still signalled and waited for.
    EXPECT_TRUE(testing_support::WaitForLogText(player, c.said, std::chrono::seconds(30)))
        << testing_support::ReadFile(player / "updraft.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(game, SIGTERM);
    EXPECT_EQ(testing_support::WaitForExit(game, std::chrono::seconds(20)), 0)
        << testing_support::ReadFile(work.Path() / "player.stderr");

    // Read after the exit, so a second complaint made while closing counts too.
    const std::string log = testing_support::ReadFile(player / "updraft.log");
    const std::size_t first = log.find("[error] Settings file ");
    EXPECT_NE(first, std::string::npos) << log;
    // If `first` is npos, adding 1 wraps to 0 and the whole log is searched again, finding
    // nothing: only the check above fails.
    EXPECT_EQ(log.find("[error] Settings file ", first + 1), std::string::npos) << "one line: " << log;
    if (c.replaced) {
      // `Load` is reached only once a regular file is there, not a leftover pipe.
      ASSERT_TRUE(std::filesystem::is_regular_file(file));
      EXPECT_EQ(engine::PlayerSettingsFile::Load(file).problem, "");
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(file)) << "what is in its place is not removed";
    }
  }
}

}  // namespace
