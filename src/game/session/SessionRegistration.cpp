#include "game/session/SessionRegistration.h"

namespace game {

void RegisterSessionTypes() {}

}  // namespace game
