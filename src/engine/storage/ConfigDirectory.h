#pragma once

#include <filesystem>

#include "engine/storage/Result.h"

namespace engine {

// The per-user configuration directory of the desktop's conventions: $XDG_CONFIG_HOME/updraft, else
// ~/.config/updraft. It holds what a player sets up by hand (the settings file, gamepad mappings);
// saves, preferences and the log stay in the data directory. Nothing is created here.
namespace ConfigDirectory {

Result<std::filesystem::path> DefaultPath();

}  // namespace ConfigDirectory
}  // namespace engine
