/*
 * Makes the craft's component types known to the component registry and enters four of them in the
 * state dump.
 */
#include "game/craft/CraftRegistration.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/craft/CameraFollow.h"
#include "game/craft/GliderZoneManager.h"
#include "game/craft/PlayerShip.h"
#include "game/craft/Ship.h"
#include "game/craft/ShipDistanceTracker.h"
#include "game/craft/ShipRotation.h"

namespace game {

void RegisterCraftTypes() {
  using engine::ComponentRegistry;
  using engine::StateDump;
  // PlayerShip and ShipDistanceTracker are registered here too, but get no entry in the dump
  // below.
  ComponentRegistry::Register<Ship>();
  ComponentRegistry::Register<ShipDistanceTracker>();
  ComponentRegistry::Register<PlayerShip>();
  ComponentRegistry::Register<CameraFollow>();
  ComponentRegistry::Register<ShipRotation>();
  ComponentRegistry::Register<GliderZoneManager>();

  StateDump::RegisterInstance("Ship", Ship::Instance);
  StateDump::RegisterInstance("CameraFollow", CameraFollow::Instance);
  // ShipRotation is entered through its OfCraft function, where the other three hand over their
  // Instance reference.
  StateDump::RegisterComponent("ShipRotation", &ShipRotation::OfCraft);
  StateDump::RegisterInstance("GliderZoneManager", GliderZoneManager::Instance);
}

}  // namespace game
