/*
 * Keeps the missile copies in one list that is emptied in Awake, filled from the template in Start
 * and then reused. GetMissile searches that list for a free copy, and the caller positions it and
 * switches it on.
 */
#include "game/world/HazardManager.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentConfig.h"
#include "game/world/MissileMovement.h"
#include "game/world/ObjectPool.h"

namespace game {

void HazardManager::Configure(engine::ComponentConfig& config) {
  config.Field("missileExplosionParticle", missileExplosionParticle);
  config.Field("amountToSpawn", amountToSpawn);
}

void HazardManager::Awake() {
  engine::RegisterSingleton(Instance, *this);
  listOfMissile.clear();
}

void HazardManager::Start() { ObjectPool::Fill(listOfMissile, missileExplosionParticle, amountToSpawn); }

engine::GameObject* HazardManager::GetMissile() const { return ObjectPool::FirstFree(listOfMissile); }

void HazardManager::Describe(nlohmann::json& out) const {
  // Set to an array first, so an empty pool dumps as [] and not as null.
  out = nlohmann::json::array();
  for (const engine::ObjectRef& ref : listOfMissile) {
    const engine::GameObject* o = ref.Get();
    // Destroyed missiles are left out, so an entry's index need not match its place in the pool.
    if (!o) continue;
    nlohmann::json entry = {{"active", o->ActiveInHierarchy()}, {"position", engine::StateDump::Position(*o)}};
    // A missile without this component gets no velocity or target entry.
    if (const MissileMovement* homing = o->GetComponent<MissileMovement>()) {
      entry["vel"] = engine::StateDump::Vector(homing->vel);
      entry["hasTarget"] = static_cast<bool>(homing->target);
    }
    out.push_back(entry);
  }
}

}  // namespace game
