#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
}  // namespace engine

namespace game {

// Lays gold out in short vertical columns: after a quiet phase a window opens in which a piece
// from the gold pool is placed every `nextspawnTime` at one horizontal offset drawn for the
// window. The timers stand still while the test spot is taken, so a column never starts inside
// an obstacle; gold beyond the level's end is switched off every frame.
class CoinSpawner : public engine::Component {
  UPDRAFT_COMPONENT(CoinSpawner)
 public:
  std::vector<engine::Collider2D*> colliders;  // scratch of the latest free-place query
  float radius = 0;
  float offsetValue = 0;
  float goldSkinWidthOffset = 0.1f;
  // Every gold piece this spawner has placed. A reused piece is listed once: the list only serves
  // the level-end cleanup, and a bounded list keeps play free of allocations.
  std::vector<engine::ObjectRef> coinList;
  bool canSpawnHere = false;
  bool canSpawn = false;
  float spawnTimer = 0;
  float spawnTime = 4;
  float lastSpawnTime = 0;
  float nextspawnTime = 0.12f;
  float xSpawnPos = 0;
  bool spawnXPosOnce = false;

  // Places one gold piece from the pool at the current column; nothing when the pool is empty.
  void SpawnGold();
  // True when no collider's bounds, widened by `goldSkinWidthOffset`, contain `point`; the circle
  // of radius `rad` only preselects the candidates.
  bool PreventSpawnInWrongPlace(engine::Vector3 point, float rad);

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void CloseWindow();
};

}  // namespace game
