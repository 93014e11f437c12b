#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/RunGame.h"

namespace testing_support {

// Where StartWindowBuild puts the configuration of the game over `player`: the settings file is
// <this>/updraft/settings.json.
inline std::filesystem::path WindowBuildConfigHome(const std::filesystem::path& player) {
  return player.parent_path() / (player.filename().string() + ".config");
}

// The window build over `player` with the display and sound chosen through `environment` (such as
// "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"): SDL's settings, DISPLAY, WAYLAND_DISPLAY
// and AUDIODEV are taken from it alone. Its stderr goes to "<player>.stderr"; its configuration
// directory (the settings file) is "<player>.config/updraft" unless `environment` sets XDG_CONFIG_HOME.
inline pid_t StartWindowBuild(const std::filesystem::path& player, const std::vector<std::string>& environment) {
  std::vector<std::string> env = environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const bool chosen = entry.starts_with("SDL_") || entry.starts_with("AUDIODEV=") || entry.starts_with("DISPLAY=") ||
                        entry.starts_with("WAYLAND_DISPLAY=") || entry.starts_with("XDG_CONFIG_HOME=");
    if (!chosen) env.push_back(entry);
  }
  if (std::none_of(environment.begin(), environment.end(), [](const std::string& e) { return e.starts_with("XDG_CONFIG_HOME="); }))
    env.push_back("XDG_CONFIG_HOME=" + WindowBuildConfigHome(player).string());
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
inline int WaitForExit(pid_t pid, std::chrono::seconds limit) {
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

// Waits until the log file in `player` holds `text`; false after `limit`.
inline bool WaitForLogText(const std::filesystem::path& player, const std::string& text, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (ReadFile(player / "updraft.log").find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace testing_support
