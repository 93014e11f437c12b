#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "game/save/SaveFiles.h"
#include "WindowBuild.h"
#include "support/RunGame.h"

namespace {

using nlohmann::json;
using testing_support::StartWindowBuild;
using testing_support::TempDir;
using testing_support::WaitForExit;

// A machine with no sound device: the game says once that sound is off, plays on silent, closes
// cleanly, and leaves its files as they were for the next start.
TEST(NoAudioDeviceEndToEnd, TheGamePlaysSilentAndTheNextStartFindsItsFiles) {
  const std::vector<std::vector<std::string>> machines = {
      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=nosuchdriver"},
      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dsp", "AUDIODEV=/nonexistent/dsp"},
      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=alsa", "AUDIODEV=nosuchcard"},
  };
  for (const auto& audio : machines) {
    SCOPED_TRACE(audio[1]);
    TempDir work;
    const std::filesystem::path player = work.Path() / "player";
    {
      auto directory = engine::DataDirectory::Open(player);
      ASSERT_TRUE(directory) << directory.Error();
      ASSERT_TRUE(game::WriteSaveFile(*directory, game::LevelData{5, 0, 1000}));
      engine::PreferenceStore(player / "prefs.dat").SetInt("Levels", 20);
    }
    const pid_t game = StartWindowBuild(player, audio);
    ASSERT_GT(game, 0);
    // The log file says when sound was given up; a few frames later the window is closed.
    EXPECT_TRUE(testing_support::WaitForLogText(player, "Sound is off", std::chrono::seconds(30)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(game, SIGTERM);  // the window's close: SDL turns it into a quit event
    EXPECT_EQ(WaitForExit(game, std::chrono::seconds(20)), 0) << testing_support::ReadFile(work.Path() / "player.stderr");
    EXPECT_EQ(testing_support::ReadFile(player / "updraft.log").find("[error]"), std::string::npos)
        << testing_support::ReadFile(player / "updraft.log");

    const auto next = testing_support::RunGame(work.Path(), player, "frames 3\n", {"--screen", "Game"});
    ASSERT_TRUE(next.dump.is_object()) << next.errors;
    EXPECT_EQ(next.dump["LevelManager"]["currentLevel"], 5);
    EXPECT_EQ(next.dump["log"], json::array());
  }
}

}  // namespace
