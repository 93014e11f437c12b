#pragma once

namespace game {

// Registers every component class and state-dump section of the game.
void RegisterGame();

}  // namespace game
