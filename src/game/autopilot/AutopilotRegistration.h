#pragma once

namespace game {

// Offers the game's pilot to the engine for --autoplay.
void RegisterAutopilot();

}  // namespace game
