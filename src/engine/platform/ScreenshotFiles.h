#pragma once

#include <ctime>
#include <filesystem>

namespace engine {

// Names for the screenshots a player takes (F12) in the data directory.
class ScreenshotFiles {
 public:
  // A new file name in `directory` for a screenshot taken at `when`: "screenshot-20261224-142501.png",
  // then "-2", "-3" ... when that is taken, so an earlier shot is never overwritten.
  static std::filesystem::path Next(const std::filesystem::path& directory, std::time_t when);
};

}  // namespace engine
