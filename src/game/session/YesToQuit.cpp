#include "game/session/YesToQuit.h"

#include "engine/core/Engine.h"

namespace game {

void YesToQuit::OnPointerDown() { engine::QuitApplication(); }

}  // namespace game
