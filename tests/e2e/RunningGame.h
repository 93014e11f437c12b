#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunGame.h"

namespace testing_support {

// The real game binary run headless at the pace of the wall clock, in the background, so that a
// test can change the player's files while the game runs. The script's line "started" writes a
// state dump that WaitUntilStarted waits for: from then on the game has read its files.
class RunningGame {
 public:
  RunningGame(const std::filesystem::path& work, const std::filesystem::path& dataDir, std::string script,
              std::vector<std::string> extra = {})
      : work_(work) {
    const std::size_t at = script.find("started\n");
    if (at != std::string::npos) script.replace(at, 8, "dump " + (work / "started.json").string() + "\n");
    std::ofstream(work / "script.txt") << script;
    std::filesystem::remove(work / "started.json");
    std::filesystem::remove(work / "dump.json");
    std::vector<std::string> args = {UPDRAFT_BINARY, "--headless", "--realtime", "--data", UPDRAFT_DATA_DIR,
                                     "--data-dir", dataDir.string(), "--script", (work / "script.txt").string(),
                                     "--dump", (work / "dump.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (work / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RunningGame() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  // The state dumped at "started"; null when the game ended or a minute passed first.
  nlohmann::json WaitUntilStarted() {
    const std::filesystem::path file = work_ / "started.json";
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until && pid_ > 0) {
      // The dump is written in one go; a partial read parses as nothing and is read again.
      if (std::filesystem::exists(file)) {
        nlohmann::json state = nlohmann::json::parse(ReadFile(file), nullptr, false);
        if (state.is_object()) return state;
      }
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
  }

  // Waits for the end of the run.
  GameRun Finish() {
    GameRun run;
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    run.errors = ReadFile(work_ / "stderr.txt");
    if (std::filesystem::exists(work_ / "dump.json"))
      run.dump = nlohmann::json::parse(ReadFile(work_ / "dump.json"), nullptr, false);
    return run;
  }

 private:
  std::filesystem::path work_;
  pid_t pid_ = -1;
};

}  // namespace testing_support
