/*
 * Keeps its object at the craft's position while the glider zone is enabled, and deactivates the
 * object otherwise.
 */
#include "game/presentation/effects/GliderZoneGlow.h"

#include "engine/core/GameObject.h"
#include "game/craft/GliderZoneManager.h"
#include "game/craft/Ship.h"

namespace game {

// Placed on enabling too, so the position is right without waiting for the first Update.
void GliderZoneGlow::OnEnable() { FollowCraft(); }

void GliderZoneGlow::Update() {
  const GliderZoneManager* zone = GliderZoneManager::Instance.Get();
  if (!Ship::Instance || !zone || !zone->gliderZoneEnabled) {
    GetGameObject().SetActive(false);
    return;
  }
  FollowCraft();
}

void GliderZoneGlow::FollowCraft() {
  if (const Ship* ship = Ship::Instance.Get()) GetTransform().SetPosition(ship->GetTransform().Position());
}

}  // namespace game
