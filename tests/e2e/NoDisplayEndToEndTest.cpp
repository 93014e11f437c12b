#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowBuild.h"
#include "support/RunGame.h"

namespace {

using testing_support::TempDir;

// With no display to open a window on, the window build says so in one line and stops with status
// 1 at once, without a crash and without touching the player's files.
TEST(NoDisplayEndToEnd, TheWindowBuildStopsWithAClearMessageAndStatusOne) {
  struct Machine {
    const char* name;
    std::vector<std::string> environment;
    const char* said;
  };
  const Machine machines[] = {
      {"a shell over SSH", {}, "No display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"a display driver that is not there", {"SDL_VIDEODRIVER=nosuchdriver"}, "The video driver nosuchdriver"},
      {"a display no server answers", {"DISPLAY=:97"}, "No usable display"},
  };
  for (const Machine& machine : machines) {
    SCOPED_TRACE(machine.name);
    TempDir work;
    const std::filesystem::path player = work.Path() / "player";
    std::filesystem::create_directories(player);
    const pid_t game = testing_support::StartWindowBuild(player, machine.environment);
    ASSERT_GT(game, 0);
    EXPECT_EQ(testing_support::WaitForExit(game, std::chrono::seconds(20)), 1);
    const std::string errors = testing_support::ReadFile(work.Path() / "player.stderr");
    EXPECT_NE(errors.find(machine.said), std::string::npos) << errors;
    for (const char* file : {"prefs.dat", "levelData.dat", "settings.json"})
      EXPECT_FALSE(std::filesystem::exists(player / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(testing_support::WindowBuildConfigHome(player))) << "no configuration directory";
  }
}

}  // namespace
