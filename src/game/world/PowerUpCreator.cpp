/*
 * Each physics step checks the cheap conditions first, then draws a test spot, asks physics
 * whether it is free, and takes a booster from PowerUpManager's pool. The run's single placement
 * is recorded last, so a blocked spot or an empty pool leaves the creator armed and the next step
 * tries again with a new draw.
 */
#include "game/world/PowerUpCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/Craft.h"
#include "game/progress/LevelManager.h"
#include "game/session/GameManager.h"
#include "game/world/PowerUpManager.h"

namespace game {

void PowerUpCreator::Configure(engine::ComponentConfig& config) {
  config.Field("radius", radius);
  config.Field("offsetValue", offsetValue);
}

void PowerUpCreator::Awake() { engine::Physics2D::ReserveResults(colliders); }

void PowerUpCreator::Start() {
  hasSpawned = false;
  // The whole-number draw leaves out its upper bound, so the threshold lies between 50 and 74.
  randomDistanceToSpawn = engine::Random::Range(50, 75);
}

void PowerUpCreator::FixedUpdate() {
  if (!GameManager::Instance || !GameManager::Instance->hasGameStarted || !Craft::Current || !LevelManager::Instance)
    return;
  const LevelManager& level = *LevelManager::Instance.Get();
  if (level.currentLevel < 5 || level.distance < randomDistanceToSpawn || hasSpawned) return;

  const engine::Vector3 p = GetTransform().Position();
  xSpawnPos = engine::Random::Range(-2.0f, 2.0f);
  canSpawnHere = PreventSpawnInWrongArea({xSpawnPos, p.y + offsetValue, 0});
  if (!canSpawnHere) return;
  if (!PowerUpManager::Instance) return;
  engine::GameObject* booster = PowerUpManager::Instance->GetPowerUp();
  if (!booster) return;
  // The booster goes at the creator's own x; the drawn x only chose which spot was tested.
  booster->GetTransform().SetPosition({p.x, p.y + offsetValue, 0});
  booster->SetActive(true);
  hasSpawned = true;
}

bool PowerUpCreator::PreventSpawnInWrongArea(engine::Vector3 point) {
  engine::Physics2D::OverlapCircleAll({point.x, point.y}, radius, colliders);
  // Being near is not enough to block the spot: the bounds must contain the point, edges included.
  // Bounds centred on x 0 with extent 0.5 block x 0.5 but not x 0.6, even if the circle touched
  // that collider.
  for (const engine::Collider2D* c : colliders) {
    const engine::Bounds b = c->GetBounds();
    if (b.center.x - b.extents.x <= point.x && point.x <= b.center.x + b.extents.x &&
        b.center.y - b.extents.y <= point.y && point.y <= b.center.y + b.extents.y)
      return false;
  }
  return true;
}

}  // namespace game
