#pragma once

namespace engine {

// Registers the collider component classes for data.
void RegisterPhysicsComponents();

}  // namespace engine
