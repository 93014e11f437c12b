/*
 * Moves an object by its configured velocity: (3, 0) with a step of 0.02 shifts it 0.06 along
 * world x, whatever its rotation.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {

void Rigidbody2D::Configure(ComponentConfig& config) { config.Field("velocity", velocity); }

void Rigidbody2D::FixedUpdate() {
  const float dt = Time::DeltaTime();
  GetTransform().Translate({velocity.x * dt, velocity.y * dt, 0}, Space::World);
}

}  // namespace engine
