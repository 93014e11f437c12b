#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "game/progress/save/SaveFiles.h"
#include "support/RunGame.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// The window build with SDL's drivers chosen through the environment: an off-screen display, and
// `audio` as the sound driver.
pid_t StartWindowBuild(const std::filesystem::path& player, const std::vector<std::string>& audio) {
  std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen"};
  env.insert(env.end(), audio.begin(), audio.end());
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    if (!entry.starts_with("SDL_") && !entry.starts_with("AUDIODEV=")) env.push_back(entry);
  }
  std::vector<std::string> args = {UPDRAFT_BINARY, "--data", UPDRAFT_DATA_DIR, "--data-dir", player.string()};
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  for (auto& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, (player.parent_path() / (player.filename().string() + ".stderr")).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status, or -1 when the process did not end within `limit` (it is killed then).
int WaitForExit(pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

// A machine with no sound device: the game says once that sound is off, plays on silent, closes
// cleanly, and leaves its files as they were for the next start.
TEST(NoAudioDeviceEndToEnd, TheGamePlaysSilentAndTheNextStartFindsItsFiles) {
  const std::vector<std::vector<std::string>> machines = {
      {"SDL_AUDIODRIVER=nosuchdriver"},
      {"SDL_AUDIODRIVER=dsp", "AUDIODEV=/nonexistent/dsp"},
      {"SDL_AUDIODRIVER=alsa", "AUDIODEV=nosuchcard"},
  };
  for (const auto& audio : machines) {
    SCOPED_TRACE(audio.front());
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
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool silent = false;
    while (!silent && std::chrono::steady_clock::now() < until) {
      silent = testing_support::ReadFile(player / "updraft.log").find("Sound is off") != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(silent);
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
