#include "game/world/WorldRegistration.h"

#include <functional>

#include "engine/app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/CoinManager.h"
#include "game/world/CoinSpawner.h"
#include "game/world/CrushingWallScript.h"
#include "game/world/DeActivateAfterTime.h"
#include "game/world/DeathBox.h"
#include "game/world/Drifter.h"
#include "game/world/FollowCamera.h"
#include "game/world/GoldSelfDestruct.h"
#include "game/world/Hazard.h"
#include "game/world/HazardManager.h"
#include "game/world/MissileMove.h"
#include "game/world/MissileMovement.h"
#include "game/world/Oscillator.h"
#include "game/world/ParticleFXManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/Pendulum.h"
#include "game/world/PowerUpCollision.h"
#include "game/world/PowerUpCreator.h"
#include "game/world/PowerUpManager.h"
#include "game/world/PowerUps.h"
#include "game/world/SetInactiveByTime.h"
#include "game/world/ShockWavePoolKing.h"
#include "game/world/Spinner.h"
#include "game/world/WorldCreator.h"

namespace game {

namespace {

nlohmann::json Position(const engine::GameObject& o) {
  const engine::Vector3 p = o.GetTransform().Position();
  return nlohmann::json::array({p.x, p.y, p.z});
}

// The copies of a pool that are in use, by position.
nlohmann::json ActiveCopies(const std::vector<engine::ObjectRef>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const engine::ObjectRef& ref : list)
    if (const engine::GameObject* o = ref.Get(); o && o->ActiveInHierarchy()) out.push_back(Position(*o));
  return out;
}

// Every live component of type T in the scene, depth first from the roots in creation order.
template <class T>
void ForEachInScene(const std::function<void(T&)>& visit) {
  engine::World* world = engine::World::Current();
  if (!world) return;
  std::vector<T*> found;
  for (engine::GameObject* root : world->Roots()) {
    found.clear();
    root->GetComponentsInChildren<T>(found, true);
    for (T* c : found) visit(*c);
  }
}

void RegisterDumpSections() {
  engine::StateDump::Register("WorldCreator", []() -> nlohmann::json {
    const WorldCreator* wc = WorldCreator::Instance.Get();
    if (!wc) return nullptr;
    nlohmann::json list = nlohmann::json::array();
    for (const engine::ObjectRef& ref : wc->hazardsList) {
      const engine::GameObject* o = ref.Get();
      if (!o) {
        list.push_back(nullptr);
        continue;
      }
      const Hazard* marker = o->GetComponent<Hazard>();
      list.push_back({{"kind", marker ? Hazard::Name(marker->type) : nullptr},
                      {"active", o->ActiveInHierarchy()},
                      {"position", Position(*o)}});
    }
    const engine::GameObject* item = wc->hazardItem.Get();
    return {{"ySpawnDistanceFromShip", wc->ySpawnDistanceFromShip},
            {"ySpawnDistanceFromShipAfterLongItem", wc->ySpawnDistanceFromShipAfterLongItem},
            {"secondsToWait", wc->secondsToWait},
            {"timeForNext", wc->timeForNext},
            {"hazardItem", item ? nlohmann::json(item->Name()) : nlohmann::json(nullptr)},
            {"hasSpawnedLongItem", wc->hasSpawnedLongItem},
            {"loadOnce", wc->loadOnce},
            {"onPause", wc->onPause},
            {"distanceFromShip", wc->distanceFromShip},
            {"hazardsList", list}};
  });
  engine::StateDump::Register("Gold", []() -> nlohmann::json {
    const CoinManager* cm = CoinManager::Instance.Get();
    if (!cm) return nullptr;
    return {{"pool", cm->coinList.size()}, {"active", ActiveCopies(cm->coinList)}};
  });
  engine::StateDump::Register("Boosters", []() -> nlohmann::json {
    const PowerUpManager* pm = PowerUpManager::Instance.Get();
    if (!pm) return nullptr;
    return {{"pool", pm->boosterPowerUpList.size()}, {"active", ActiveCopies(pm->boosterPowerUpList)}};
  });
  engine::StateDump::Register("DeathBoxes", []() -> nlohmann::json {
    nlohmann::json boxes = nlohmann::json::array();
    ForEachInScene<DeathBox>([&boxes](DeathBox& box) {
      const engine::GameObject& o = box.GetGameObject();
      boxes.push_back({{"active", o.ActiveInHierarchy()},
                       {"position", Position(o)},
                       {"fireMissiles", box.fireMissiles},
                       {"timer", box.timer},
                       {"spawnTimer", box.spawnTimer}});
    });
    return boxes.empty() ? nlohmann::json(nullptr) : boxes;
  });
  engine::StateDump::Register("Missiles", []() -> nlohmann::json {
    const HazardManager* hm = HazardManager::Instance.Get();
    if (!hm) return nullptr;
    nlohmann::json missiles = nlohmann::json::array();
    for (const engine::ObjectRef& ref : hm->listOfMissile) {
      const engine::GameObject* o = ref.Get();
      if (!o) continue;
      nlohmann::json entry = {{"active", o->ActiveInHierarchy()}, {"position", Position(*o)}};
      if (const MissileMovement* homing = o->GetComponent<MissileMovement>()) {
        entry["vel"] = nlohmann::json::array({homing->vel.x, homing->vel.y, homing->vel.z});
        entry["hasTarget"] = static_cast<bool>(homing->target);
      }
      missiles.push_back(entry);
    }
    return missiles;
  });
}

}  // namespace

void RegisterWorldTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Hazard>();
  ComponentRegistry::Register<CoinManager>();
  ComponentRegistry::Register<PowerUpManager>();
  ComponentRegistry::Register<HazardManager>();
  ComponentRegistry::Register<ParticleFXManager>();
  ComponentRegistry::Register<ParticleManager>();
  ComponentRegistry::Register<ShockWavePoolKing>();
  ComponentRegistry::Register<WorldCreator>();
  ComponentRegistry::Register<CoinSpawner>();
  ComponentRegistry::Register<GoldSelfDestruct>();
  ComponentRegistry::Register<PowerUpCreator>();
  ComponentRegistry::Register<PowerUps>();
  ComponentRegistry::Register<PowerUpCollision>();
  ComponentRegistry::Register<DeathBox>();
  ComponentRegistry::Register<MissileMove>();
  ComponentRegistry::Register<MissileMovement>();
  ComponentRegistry::Register<CrushingWallScript>();
  ComponentRegistry::Register<SetInactiveByTime>();
  ComponentRegistry::Register<DeActivateAfterTime>();
  ComponentRegistry::Register<FollowCamera>();
  ComponentRegistry::Register<Spinner>();
  ComponentRegistry::Register<Pendulum>();
  ComponentRegistry::Register<Oscillator>();
  ComponentRegistry::Register<Drifter>();
  RegisterDumpSections();
}

}  // namespace game
