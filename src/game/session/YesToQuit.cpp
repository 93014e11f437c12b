/*
 * Passes the press straight to the engine's quit call, saving nothing itself.
 */
#include "game/session/YesToQuit.h"

#include "engine/runtime/Engine.h"

namespace game {

void YesToQuit::OnPointerDown() { engine::QuitApplication(); }

}  // namespace game
