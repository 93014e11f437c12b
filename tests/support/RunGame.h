#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestEngine.h"

extern char** environ;

namespace testing_support {

// Runs the real game binary headless, the way a player's script would drive it.
struct GameRun {
  int status = -1;
  std::string errors;     // what the binary wrote to stderr
  nlohmann::json dump;    // the final dump, null when none was written
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// `script` is written to a file in `work`; the final dump is read back. `dataDir` is the player's
// data directory, so that two runs can share saves.
inline GameRun RunGame(const std::filesystem::path& work, const std::filesystem::path& dataDir,
                       const std::string& script, std::vector<std::string> extra = {}) {
  const std::filesystem::path scriptFile = work / "script.txt";
  const std::filesystem::path dumpFile = work / "dump.json";
  const std::filesystem::path errFile = work / "stderr.txt";
  std::filesystem::remove(dumpFile);
  std::ofstream(scriptFile) << script;
  std::vector<std::string> args = {UPDRAFT_BINARY, "--headless", "--data", UPDRAFT_DATA_DIR,
                                   "--data-dir", dataDir.string(), "--script", scriptFile.string(),
                                   "--dump", dumpFile.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  GameRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.errors = ReadFile(errFile);
  if (std::filesystem::exists(dumpFile)) run.dump = nlohmann::json::parse(ReadFile(dumpFile), nullptr, false);
  return run;
}

// Runs the real game binary's window build with a fixed frame time (--fps 60), the way a script
// would play it, in an environment changed by `env` (a name with no value is removed). Without
// other settings it draws through SDL's dummy video driver (software renderer, no display needed)
// and plays sound into the dummy audio driver; its configuration directory is <work>/config/updraft.
inline GameRun RunWindowGame(const std::filesystem::path& work, const std::filesystem::path& dataDir,
                             const std::string& script, std::vector<std::string> extra = {},
                             std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
  const std::filesystem::path scriptFile = work / "script.txt";
  const std::filesystem::path dumpFile = work / "dump.json";
  const std::filesystem::path errFile = work / "stderr.txt";
  std::filesystem::remove(dumpFile);
  std::ofstream(scriptFile) << script;
  std::vector<std::string> args = {UPDRAFT_BINARY, "--fps", "60", "--data", UPDRAFT_DATA_DIR,
                                   "--data-dir", dataDir.string(), "--script", scriptFile.string(),
                                   "--dump", dumpFile.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The player's configuration directory (the settings file) is <work>/config/updraft, never the real one.
  std::map<std::string, std::optional<std::string>> changes = {
      {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CONFIG_HOME", (work / "config").string()}};
  for (const auto& [name, value] : env) changes[name] = value;
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!changes.contains(entry.substr(0, entry.find('=')))) environment.push_back(entry);
  }
  for (const auto& [name, value] : changes)
    if (value) environment.push_back(name + "=" + *value);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  GameRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.errors = ReadFile(errFile);
  if (std::filesystem::exists(dumpFile)) run.dump = nlohmann::json::parse(ReadFile(dumpFile), nullptr, false);
  return run;
}

}  // namespace testing_support
