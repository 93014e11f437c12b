#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Which of a spawned program's outputs go to /dev/null.
enum class Silence { StandardError, Both };

// Starts `args` (the program first) without waiting for it; its output is silenced so that its
// lines do not mix with the benchmark's table. The child's id, or -1 when it could not start.
inline pid_t SpawnQuiet(std::vector<std::string> args, Silence silence = Silence::Both) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (silence == Silence::Both) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace bench
