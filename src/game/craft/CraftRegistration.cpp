#include "game/craft/CraftRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/craft/AudioSource.h"
#include "game/craft/CameraFollow.h"
#include "game/craft/GliderZoneManager.h"
#include "game/craft/PlayerShip.h"
#include "game/craft/Ship.h"
#include "game/craft/ShipDistanceTracker.h"
#include "game/craft/ShipRotation.h"
#include "game/presentation/FallingStars.h"
#include "game/presentation/SoundFXManager.h"

namespace game {
namespace {

nlohmann::json Vec(engine::Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The banking visual of the registered craft, switched off or not.
const ShipRotation* CraftRotation() {
  Ship* ship = Ship::Instance.Get();
  return ship ? ship->GetGameObject().GetComponentInChildren<ShipRotation>(true) : nullptr;
}

}  // namespace

void RegisterCraftTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Ship>();
  ComponentRegistry::Register<ShipDistanceTracker>();
  ComponentRegistry::Register<PlayerShip>();
  ComponentRegistry::Register<CameraFollow>();
  ComponentRegistry::Register<ShipRotation>();
  ComponentRegistry::Register<GliderZoneManager>();
  ComponentRegistry::Register<AudioSource>();
  ComponentRegistry::Register<SoundFXManager>();
  ComponentRegistry::Register<FallingStars>();

  engine::StateDump::Register("Ship", []() -> nlohmann::json {
    const Ship* s = Ship::Instance.Get();
    if (!s) return nullptr;
    return {{"position", Vec(s->GetTransform().Position())},
            {"velocity", Vec(s->velocity)},
            {"speed", s->speed},
            {"isHandDown", s->isHandDown},
            {"isHitGround", s->isHitGround},
            {"distanceTraveled", s->distanceTraveled},
            {"respawn", s->respawn},
            {"timeToRespawn", s->timeToRespawn},
            {"active", s->GetGameObject().ActiveSelf()}};
  });
  engine::StateDump::Register("CameraFollow", []() -> nlohmann::json {
    const CameraFollow* c = CameraFollow::Instance.Get();
    if (!c) return nullptr;
    return {{"position", Vec(c->GetTransform().Position())}, {"velocity", Vec(c->velocity)}};
  });
  engine::StateDump::Register("ShipRotation", []() -> nlohmann::json {
    const ShipRotation* r = CraftRotation();
    if (!r) return nullptr;
    return {{"rotateAngle", r->rotateAngle}, {"angleZ", r->GetTransform().LocalEulerAngles().z}};
  });
  engine::StateDump::Register("GliderZoneManager", []() -> nlohmann::json {
    const GliderZoneManager* z = GliderZoneManager::Instance.Get();
    if (!z) return nullptr;
    return {{"gliderZoneEnabled", z->gliderZoneEnabled},
            {"startRecovery", z->startRecovery},
            {"once", z->once},
            {"timerToCoolDown", z->timerToCoolDown}};
  });
}

}  // namespace game
