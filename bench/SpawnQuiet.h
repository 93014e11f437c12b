#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace bench {

// The configuration directory of every program a benchmark starts: one of its own, removed at exit,
// so that the machine's real settings file (window size, renderer) neither shapes a figure nor is
// written by one.
inline const std::string& IsolatedConfigHome() {
  static const std::string home = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "updraft-bench-config-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::string();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(IsolatedConfigHome(), ec);
    });
    return pattern;
  }();
  return home;
}

// Which of a spawned program's outputs go to /dev/null.
enum class Silence { StandardError, Both };

// Starts `args` (the program first) without waiting for it; its output is silenced so that its
// lines do not mix with the benchmark's table, and its configuration directory is
// IsolatedConfigHome(). The child's id, or -1 when it could not start.
inline pid_t SpawnQuiet(std::vector<std::string> args, Silence silence = Silence::Both) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (silence == Silence::Both) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (!std::string(*e).starts_with("XDG_CONFIG_HOME=")) environment.push_back(*e);
  if (!IsolatedConfigHome().empty()) environment.push_back("XDG_CONFIG_HOME=" + IsolatedConfigHome());
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace bench
