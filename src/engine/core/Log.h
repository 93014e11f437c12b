#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The one logger of the program. Info and error lines go to stderr and, once a file is opened,
// to "updraft.log" in the data directory. The file is kept under a size cap: some lines can repeat
// every physics step, and a log must never fill a phone. Error lines are also kept in memory (up
// to a cap) so that the headless dump can report them.
class Log {
 public:
  static void Info(std::string_view line);
  static void Error(std::string_view line);

  // Starts writing to `directory`/updraft.log. When the file grows past `maxBytes` it is moved to
  // updraft.log.1 (replacing an older one) and a fresh file begins.
  static void OpenFile(const std::filesystem::path& directory, std::size_t maxBytes = 1 << 20);
  static void CloseFile();

  // Silences stderr (tests that provoke errors on purpose); the file and the memory still get them.
  static void SetEchoToStderr(bool echo);

  static const std::vector<std::string>& ErrorLines();
  static void ClearErrorLines();
};

}  // namespace engine
