#pragma once

#include <filesystem>

namespace engine::GamepadMappings {

// Which buttons and sticks of a gamepad mean what. SDL knows many pads already; a player adds or
// corrects others in `file` (gamecontrollerdb.txt in the configuration directory, one SDL mapping
// a line), and SDL_GAMECONTROLLERCONFIG (mappings, one a line) comes last so that it wins. Call once
// SDL's game controller part is started, before any pad is opened. A missing file is silent; one
// that cannot be read is one log line. Returns how many pads were added that SDL did not know
// (a mapping that changes a known pad does not count).
int Add(const std::filesystem::path& file);

}  // namespace engine::GamepadMappings
