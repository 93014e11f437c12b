/*
 * Makes the three collider classes and the velocity-driven body known to the component registry,
 * so that scene data can use them.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<BoxCollider2D>();
  ComponentRegistry::Register<CircleCollider2D>();
  ComponentRegistry::Register<PolygonCollider2D>();
  ComponentRegistry::Register<Rigidbody2D>();
}

}  // namespace engine
