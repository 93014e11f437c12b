/*
 * Once the run has started, Update tests the spot where gold would go, and the timers move only
 * while it is free. spawnTimer serves both phases: it counts through the quiet phase, opens the
 * window for its last quarter, and CloseWindow rewinds it. Inside the window lastSpawnTime paces
 * SpawnGold, which takes a piece from CoinManager's pool and notes it in coinList for the
 * level-end sweep.
 */
#include "game/world/CoinSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/Craft.h"
#include "game/progress/LevelManager.h"
#include "game/session/GameManager.h"
#include "game/world/CoinManager.h"

namespace game {

void CoinSpawner::Configure(engine::ComponentConfig& config) {
  config.Field("radius", radius);
  config.Field("offsetValue", offsetValue);
  config.Field("goldSkinWidthOffset", goldSkinWidthOffset);
  config.Field("spawnTime", spawnTime);
  config.Field("nextspawnTime", nextspawnTime);
}

void CoinSpawner::Start() {
  coinList.clear();
  // Clamped because a negative amount cast to size_t would become a huge reservation.
  if (CoinManager::Instance) coinList.reserve(static_cast<std::size_t>(std::max(0, CoinManager::Instance->amountToSpawn)));
  spawnTimer = spawnTime;
  lastSpawnTime = nextspawnTime;
}

// Leaves lastSpawnTime alone, so a partly run gap between two pieces carries over into the next
// window.
void CoinSpawner::CloseWindow() {
  canSpawn = false;
  spawnXPosOnce = false;
  spawnTimer = spawnTime;
}

void CoinSpawner::Update() {
  if (!GameManager::Instance || !GameManager::Instance->hasGameStarted || !Craft::Current || !LevelManager::Instance)
    return;
  const float dt = engine::Time::DeltaTime();
  const engine::Vector3 s = GetTransform().Position();

  // The spot's x is the column offset alone, not the spawner's x plus the offset.
  canSpawnHere = PreventSpawnInWrongPlace({xSpawnPos, s.y + offsetValue, 0}, radius / 3);
  if (canSpawnHere) {
    bool windowStep = true;
    if (!canSpawn) {
      // Reached when spawnTime is zero or less: the timer has nothing to count, so no window
      // opens.
      if (spawnTimer <= 0) {
        windowStep = false;
      } else {
        spawnTimer -= dt;
        // With a spawnTime of 4 the window opens once the timer is below 1: about 3 s of quiet,
        // then about 1 s of gold.
        if (spawnTimer < spawnTime * 0.25f) {
          canSpawn = true;
          if (spawnTimer <= 0) {
            CloseWindow();
            windowStep = false;
          }
        }
      }
    }
    // The window's own decrement also runs in the frame that opened it.
    if (windowStep && canSpawn) {
      spawnTimer -= dt;
      if (spawnTimer <= 0) CloseWindow();
      // A nextspawnTime of zero or less leaves this at or below zero, and no piece is placed.
      if (lastSpawnTime > 0) {
        lastSpawnTime -= dt;
        if (lastSpawnTime <= 0) {
          // A piece that falls in the closing frame draws the offset the next window keeps.
          if (!spawnXPosOnce) {
            xSpawnPos = engine::Random::Range(-2.0f, 2.0f);
            spawnXPosOnce = true;
          }
          SpawnGold();
          lastSpawnTime = nextspawnTime;
        }
      }
    }
  }

  // Runs even while the spot is taken, so the sweep does not depend on the timers.
  const auto end = static_cast<float>(LevelManager::Instance->levelExpLength);
  for (const engine::ObjectRef& ref : coinList) {
    engine::GameObject* piece = ref.Get();
    // A piece already off (back in the pool) has nothing to switch off: its place is not looked up.
    if (piece && piece->ActiveSelf() && piece->GetTransform().Position().y > end) piece->SetActive(false);
  }
}

void CoinSpawner::SpawnGold() {
  if (!CoinManager::Instance) return;
  engine::GameObject* piece = CoinManager::Instance->GetCoin();
  if (!piece) return;
  const engine::Vector3 s = GetTransform().Position();
  // Moved before it is switched on, so the piece is never active at its old place.
  piece->GetTransform().SetPosition({s.x + xSpawnPos, s.y + offsetValue, 0});
  piece->SetActive(true);
  const bool listed = std::any_of(coinList.begin(), coinList.end(),
                                  [piece](const engine::ObjectRef& ref) { return ref.Id() == piece->Id(); });
  if (!listed) coinList.emplace_back(piece);
}

// Compares against bounding boxes, not shapes, with the edges counted as inside. A box centred at
// x = 1 with half-width 0.5 and a margin of 0.1 blocks x from 0.4 to 1.6 where the heights also
// match.
bool CoinSpawner::PreventSpawnInWrongPlace(engine::Vector3 point, float rad) {
  engine::Physics2D::OverlapCircleAll({point.x, point.y}, rad, colliders);
  const float m = goldSkinWidthOffset;
  for (const engine::Collider2D* c : colliders) {
    const engine::Bounds b = c->GetBounds();
    if (point.y >= b.center.y - b.extents.y - m && point.x >= b.center.x - b.extents.x - m &&
        point.x <= b.center.x + b.extents.x + m && point.y <= b.center.y + b.extents.y + m)
      return false;
  }
  return true;
}

}  // namespace game
