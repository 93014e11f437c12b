/*
 * Passes a press straight on to the engine's quit call.
 */
#include "game/session/YesToQuit.h"

#include "engine/runtime/Engine.h"

namespace game {

void YesToQuit::OnPress() { engine::QuitApplication(); }

}  // namespace game
