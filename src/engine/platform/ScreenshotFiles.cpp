/*
 * Builds a file name from the local time and looks on disk for a free one, creating nothing.
 */
#include "engine/platform/ScreenshotFiles.h"

#include <string>
#include <system_error>

namespace engine {

std::filesystem::path ScreenshotFiles::Next(const std::filesystem::path& directory, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string("screenshot-") + stamp;
  // With an error code, exists() reports a failed lookup as false instead of throwing, which ends
  // the loop.
  std::error_code ec;
  std::filesystem::path file = directory / (base + ".png");
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
    file = directory / (base + "-" + std::to_string(n) + ".png");
  return file;
}

}  // namespace engine
