#include "game/progress/ProgressRegistration.h"

namespace game {

void RegisterProgressTypes() {}

}  // namespace game
