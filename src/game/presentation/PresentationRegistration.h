#pragma once

namespace game {

// Registers the component classes, click methods and state-dump sections of the HUD, backdrops,
// music and menu widgets.
void RegisterPresentationTypes();

}  // namespace game
