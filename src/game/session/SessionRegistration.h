#pragma once

namespace game {

// Registers the component classes and state-dump sections of this subsystem.
void RegisterSessionTypes();

}  // namespace game
