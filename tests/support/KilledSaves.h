#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "game/save/SaveFiles.h"
#include "support/QuietLog.h"

namespace testing_support {

// Saves killed at random moments. A child process opens the data directory the way the game
// starts, then saves generation after generation (the level file, then the preference store) and
// reports each finished generation through a pipe, until it is sent SIGKILL at a random moment.
// After each kill the directory is opened again, as the next start would, and checked: no
// temporary file is left, every file loads without falling back, and each holds the generation
// the child last finished or the one it was writing, never anything else.
class KilledSaves {
 public:
  struct Outcome {
    int kills = 0;
    int leftTemporaries = 0;    // kills inside a write, before its rename: a temporary was left
    int interruptedWrites = 0;  // kills that left a file at the generation being written
    int generations = 0;        // generations finished by all the children together
    std::vector<std::string> faults;
  };

  // `maxDelayMicros`: the longest a child runs before its kill.
  static Outcome Run(const std::filesystem::path& directory, int kills, unsigned seed, int maxDelayMicros = 30000) {
    Outcome outcome;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, maxDelayMicros);
    std::int32_t finished = 0;  // the last generation known to be on disk
    const QuietLog quiet;
    for (int round = 0; round < kills && outcome.faults.size() < 20; ++round) {
      int channel[2];
      if (::pipe(channel) != 0) {
        outcome.faults.push_back("no pipe");
        break;
      }
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(channel[0]);
        SaveForever(directory, finished + 1, channel[1]);
      }
      ::close(channel[1]);
      // The kill's moment counts from the child's first save, not from the fork: a sanitised build
      // on a loaded machine can take longer than the whole window to start the child.
      std::int32_t ready = 0;
      if (::read(channel[0], &ready, sizeof ready) != sizeof ready) {
        outcome.faults.push_back("round " + std::to_string(round + 1) + ": the saving child never began");
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(channel[0]);
        break;
      }
      const timespec pause{0, static_cast<long>(delay(random)) * 1000};
      ::nanosleep(&pause, nullptr);
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        outcome.faults.push_back("round " + std::to_string(round + 1) + ": the saving child stopped by itself (status " +
                                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
      }
      std::int32_t reported = 0;
      while (::read(channel[0], &reported, sizeof reported) == sizeof reported) finished = reported;
      ::close(channel[0]);
      ++outcome.kills;
      Check(directory, finished, round, outcome);
    }
    outcome.generations = finished;
    return outcome;
  }

  // One generation's level record: each field tied to the generation, so that a mix of two
  // would show.
  static game::LevelData Generation(std::int32_t n) { return game::LevelData{n, n % 7, n * 100}; }

 private:
  [[noreturn]] static void SaveForever(const std::filesystem::path& directory, std::int32_t from, int report) {
    auto opened = engine::DataDirectory::Open(directory);
    if (!opened) ::_exit(3);
    engine::PreferenceStore prefs(directory / std::string(engine::PreferenceStore::FileName));
    const std::int32_t ready = 0;  // about to write: the parent's delay starts now
    if (::write(report, &ready, sizeof ready) != sizeof ready) ::_exit(6);
    for (std::int32_t n = from;; ++n) {
      if (!game::WriteSaveFile(*opened, Generation(n))) ::_exit(4);
      prefs.SetInt("Levels", n);
      if (!prefs.WriteError().empty()) ::_exit(5);
      if (::write(report, &n, sizeof n) != sizeof n) ::_exit(6);
    }
  }

  static void Check(const std::filesystem::path& directory, std::int32_t finished, int round, Outcome& outcome) {
    auto fault = [&](const std::string& what) {
      outcome.faults.push_back("after kill " + std::to_string(round + 1) + ": " + what);
    };
    engine::Log::ClearErrorLines();
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      if (engine::AtomicFile::IsTemporaryName(entry.path().filename().string())) {
        ++outcome.leftTemporaries;
        break;
      }
    }
    auto opened = engine::DataDirectory::Open(directory);
    if (!opened) return fault("the directory does not open: " + opened.Error());
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      if (engine::AtomicFile::IsTemporaryName(entry.path().filename().string()))
        fault("a temporary is left: " + entry.path().filename().string());
    }
    const auto level = game::LoadSaveFile<game::LevelData>(*opened);
    const engine::PreferenceStore prefs(directory / std::string(engine::PreferenceStore::FileName));
    if (!engine::Log::ErrorLines().empty()) fault("an error line: " + engine::Log::ErrorLines().front());
    if (finished == 0 && level.state == game::SaveFileState::Absent) return;
    if (!level.record || level.fromPrevious) return fault("the level file does not load: " + level.error);
    const std::int32_t n = level.record->currentLevel;
    if (n != finished && n != finished + 1)
      fault("level generation " + std::to_string(n) + " after finishing " + std::to_string(finished));
    else if (!(*level.record == Generation(n)))
      fault("a mixed level record at generation " + std::to_string(n));
    if (n == finished + 1) ++outcome.interruptedWrites;
    if (auto previous = opened->ReadPreviousBytes(game::LevelDataFileName); previous) {
      const auto decoded = game::Decode<game::LevelData>(*previous);
      if (!decoded || decoded->currentLevel > n) fault("the previous level generation is not an older record");
    }
    if (prefs.State() != engine::PreferenceStore::LoadState::Loaded && finished > 0)
      return fault("the preference file does not load: " + prefs.LoadError());
    const std::int32_t stored = prefs.GetInt("Levels");
    if ((stored != finished && stored != finished + 1 && finished > 0) || stored > n)
      fault("preference generation " + std::to_string(stored) + " beside level " + std::to_string(n) +
            " after finishing " + std::to_string(finished));
  }
};

}  // namespace testing_support
