#include "engine/physics/PhysicsRegistration.h"

namespace engine {

void RegisterPhysicsComponents() {}

}  // namespace engine
