#include "game/world/DeathBox.h"

#include "engine/runtime/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/CourseCamera.h"
#include "game/world/HazardManager.h"

namespace game {

void DeathBox::Configure(engine::ComponentConfig& config) {
  config.Field("fireMissiles", fireMissiles);
  config.Field("timeToSpawnNextMissile", timeToSpawnNextMissile);
  config.Field("readyTime", readyTime);
}

void DeathBox::Start() {
  spawnTimer = timeToSpawnNextMissile;
  timer = readyTime;
}

void DeathBox::Update() {
  const float dt = engine::Time::DeltaTime();
  engine::Transform& t = GetTransform();
  const engine::Vector3 b = t.Position();

  if (!fireMissiles) {
    // The free missile is parked under the box every frame; it stays free (and so is parked
    // again) until the countdown completes. Frames without a free missile do not count down.
    engine::GameObject* missile = HazardManager::Instance ? HazardManager::Instance->GetMissile() : nullptr;
    if (missile) {
      missile->GetTransform().SetPosition({b.x, b.y - 1, b.z});
      spawnTimer -= dt;
      if (spawnTimer <= 0) {
        missile->SetActive(true);
        fireMissiles = true;
        timer = readyTime;
      }
    }
  }
  // Also in the launch frame, so `timer` is already below `readyTime` when that frame ends.
  if (fireMissiles) {
    spawnTimer = timeToSpawnNextMissile;
    if (timer > 0) {
      timer -= dt;
      if (timer < 0.1f) fireMissiles = false;
    }
  }

  if (CourseCamera::Current) t.SetPosition({b.x, CourseCamera::CamPos.y + 4, b.z});
}

void DeathBox::Describe(nlohmann::json& out) const {
  const engine::GameObject& o = GetGameObject();
  out = {{"active", o.ActiveInHierarchy()},
         {"position", engine::StateDump::Position(o)},
         {"fireMissiles", fireMissiles},
         {"timer", timer},
         {"spawnTimer", spawnTimer}};
}

}  // namespace game
