#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Colliders of one object are independent shapes in the queries, so one object may join a few
// into an outline that no single shape gives.
constexpr int kCollidersPerObject = 8;

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<BoxCollider2D>(kCollidersPerObject);
  ComponentRegistry::Register<CircleCollider2D>(kCollidersPerObject);
  ComponentRegistry::Register<PolygonCollider2D>(kCollidersPerObject);
  ComponentRegistry::Register<Rigidbody2D>();
}

}  // namespace engine
