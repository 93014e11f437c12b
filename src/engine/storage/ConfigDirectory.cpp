#include "engine/storage/ConfigDirectory.h"

#include <cstdlib>

#include "engine/storage/DataDirectory.h"

namespace engine::ConfigDirectory {

Result<std::filesystem::path> DefaultPath() {
  using R = Result<std::filesystem::path>;
  // A relative XDG_CONFIG_HOME is invalid by the desktop's conventions and is ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / DataDirectory::AppName;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / DataDirectory::AppName;
  return R::Failure("no configuration directory: neither XDG_CONFIG_HOME nor HOME is set");
}

}  // namespace engine::ConfigDirectory
