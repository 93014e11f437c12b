/*
 * Builds a stock of switched-off hazard copies suited to the level, then feeds them into the
 * course ahead of the camera on a timer. Start fills the list once; Update launches the SetWorld
 * sequence when the game starts, and that sequence calls SpawnStep at intervals, one step per list
 * entry in each cycle. Update and SpawnStep share onPause, through which a crash keeps newly
 * placed copies switched off. Copies are reused: whatever is inactive in the scene may be drawn
 * again.
 */
#include "game/world/WorldCreator.h"

#include "engine/runtime/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/CourseCamera.h"
#include "game/session/Craft.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"
#include "game/world/Hazard.h"
#include "game/world/ObjectPool.h"

namespace game {

namespace {

bool IsFree(const engine::GameObject* copy) { return copy && !copy->ActiveInHierarchy(); }

// Accepts nullptr, so the getters can ask for the marker before they test whether the copy still
// exists.
const Hazard* MarkerOf(const engine::GameObject* copy) { return copy ? copy->GetComponent<Hazard>() : nullptr; }

}  // namespace

void WorldCreator::Configure(engine::ComponentConfig& config) {
  config.Field("wcGates", wcGates);
  config.Field("wcSpheres", wcSpheres);
  config.Field("wcHex", wcHex);
  config.Field("wcSquare", wcSquare);
  config.Field("wcRect", wcRect);
  config.Field("wcCurves", wcCurves);
  config.Field("wcBlock", wcBlock);
  config.Field("wcBarrage", wcBarrage);
  config.Field("wcSquareMaze", wcSquareMaze);
  config.Field("wcSpikeMaze", wcSpikeMaze);
  config.Field("wcGenericMaze", wcGenericMaze);
  config.Field("wcCircleOfDoom", wcCircleOfDoom);
  config.Field("wcHazardsOfMotion", wcHazardsOfMotion);
  config.Field("wcMissiles", wcMissiles);
  config.Field("ySpawnDistanceFromShip", ySpawnDistanceFromShip);
  config.Field("ySpawnDistanceFromShipAfterLongItem", ySpawnDistanceFromShipAfterLongItem);
  config.Field("secondsToWait", secondsToWait);
  config.Field("timeForNext", timeForNext);
}

void WorldCreator::Awake() {
  engine::RegisterSingleton(Instance, *this);
  hazardsList.clear();
  hasSpawnedLongItem = false;
}

void WorldCreator::Start() { SetHazardList(); }

// The level picks exactly one band, with inclusive upper limits: level 9 still falls in the
// second, level 10 in the third. Each call adds one copy per template of a family, so the families
// chosen also set the length of a spawn cycle. Without a LevelManager the list stays empty and
// SetWorld ends after its first wait.
void WorldCreator::SetHazardList() {
  if (!LevelManager::Instance) return;
  const std::int32_t level = LevelManager::Instance->currentLevel;
  if (level <= 4) {
    AddGates();
    AddSquare();
  } else if (level <= 9) {
    AddGates();
    AddSquare();
    AddSphere();
  } else if (level <= 24) {
    AddGates();
    AddSphere();
    AddSquare();
    AddSquareMaze();
    AddHex();
    AddMissile();
  } else if (level <= 44) {
    AddGates();
    AddHex();
    AddCurves();
    AddGenericMaze();
    AddSquareMaze();
    AddCirclesOfDoom();
    AddHazardsOfMotion();
    AddMissile();
  } else if (level <= 64) {
    AddGates();
    AddCurves();
    AddBarrage();
    AddGenericMaze();
    AddSquareMaze();
    AddSpikeMaze();
    AddCirclesOfDoom();
    AddHazardsOfMotion();
    AddMissile();
  } else {
    AddGates();
    AddSphere();
    AddSquare();
    AddHex();
    AddRect();
    AddCurves();
    AddBarrage();
    AddBlock();
    AddGenericMaze();
    AddSquareMaze();
    AddSpikeMaze();
    AddCirclesOfDoom();
    AddHazardsOfMotion();
    AddMissile();
  }
}

void WorldCreator::CopyInto(const std::vector<const engine::Template*>& family) {
  for (const engine::Template* t : family)
    if (engine::GameObject* copy = ObjectPool::MakeCopy(t)) hazardsList.emplace_back(copy);
}

void WorldCreator::AddGates() { CopyInto(wcGates); }
void WorldCreator::AddSphere() { CopyInto(wcSpheres); }
void WorldCreator::AddSquare() { CopyInto(wcSquare); }
void WorldCreator::AddHex() { CopyInto(wcHex); }
void WorldCreator::AddRect() { CopyInto(wcRect); }
void WorldCreator::AddCurves() { CopyInto(wcCurves); }
void WorldCreator::AddBarrage() { CopyInto(wcBarrage); }
void WorldCreator::AddBlock() { CopyInto(wcBlock); }
void WorldCreator::AddSquareMaze() { CopyInto(wcSquareMaze); }
void WorldCreator::AddSpikeMaze() { CopyInto(wcSpikeMaze); }
void WorldCreator::AddGenericMaze() { CopyInto(wcGenericMaze); }
void WorldCreator::AddCirclesOfDoom() { CopyInto(wcCircleOfDoom); }
void WorldCreator::AddHazardsOfMotion() { CopyInto(wcHazardsOfMotion); }
void WorldCreator::AddMissile() { CopyInto(wcMissiles); }

// Gathers the free gates first and draws among them, so each has the same chance and a free gate
// is always found if there is one.
engine::GameObject* WorldCreator::GetGateHazardItem() {
  freeGates_.clear();
  for (const engine::ObjectRef& ref : hazardsList) {
    engine::GameObject* copy = ref.Get();
    const Hazard* marker = MarkerOf(copy);
    if (IsFree(copy) && marker && marker->type == Hazard::HazardTypes::Gate) freeGates_.push_back(copy);
  }
  // Has to precede the draw, which needs at least one index to choose from; with three free gates
  // it yields 0, 1 or 2.
  if (freeGates_.empty()) return nullptr;
  return freeGates_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(freeGates_.size())))];
}

// Draws at random with repeats, at most as many times as the list is long, so it can return
// nullptr while a suitable copy is free. With four entries of which one suits, all four draws miss
// about 32% of the time, and that spawn step places nothing.
engine::GameObject* WorldCreator::GetHazardItem() {
  const int n = static_cast<int>(hazardsList.size());
  for (int draw = 0; draw < n; ++draw) {
    engine::GameObject* copy = hazardsList[static_cast<std::size_t>(engine::Random::Range(0, n))].Get();
    const Hazard* marker = MarkerOf(copy);
    if (IsFree(copy) && marker && marker->type != Hazard::HazardTypes::Gate) return copy;
  }
  return nullptr;
}

void WorldCreator::Update() {
  if (GameManager::Instance && GameManager::Instance->hasGameStarted && !loadOnce) {
    StartSequence(SetWorld());
    // Stays set from here on, so only one spawn sequence is started by this component.
    loadOnce = true;
  }
  // Raised again on each frame of a crash, while SpawnStep lowers it after use. The flag can
  // therefore outlast the crash and hold back one more copy.
  if (DestroyManager::Instance && DestroyManager::Instance->isDestroyed) onPause = true;
  if (LevelManager::Instance && LevelManager::Instance->isLevelComplete) {
    const auto end = static_cast<float>(LevelManager::Instance->levelExpLength);
    for (const engine::ObjectRef& ref : hazardsList) {
      engine::GameObject* copy = ref.Get();
      // Clears what lies beyond the end of the course. A copy exactly at the end stays, matching
      // the limit SpawnStep uses for switching on.
      if (copy && copy->GetTransform().Position().y > end) copy->SetActive(false);
    }
  }
}

// One cycle takes the list length times timeForNext: 12 copies at 2 seconds give 24 seconds, with
// one gate step followed by 11 steps for other hazards. The managers are tested again after
// waiting because they may have gone while the sequence slept.
engine::Sequence WorldCreator::SetWorld() {
  co_await engine::WaitForSeconds(secondsToWait);
  if (!LevelManager::Instance || !DestroyManager::Instance) co_return;
  // The list is fixed after the first frame: an empty one would make a cycle without a wait, so
  // the sequence ends instead of spinning.
  if (hazardsList.empty()) co_return;
  for (;;) {
    // Crash and level end are looked at only between cycles; a cycle that has begun runs out.
    if (!LevelManager::Instance || !DestroyManager::Instance) co_return;
    if (LevelManager::Instance->isLevelComplete || DestroyManager::Instance->isDestroyed) co_return;
    for (std::size_t i = 0; i < hazardsList.size(); ++i) {
      SpawnStep(i);
      co_await engine::WaitForSeconds(timeForNext);
    }
  }
}

void WorldCreator::SpawnStep(std::size_t index) {
  // The index only tells the first step of a cycle from the rest; it does not select the entry at
  // that place in the list.
  engine::GameObject* item = index == 0 ? GetGateHazardItem() : GetHazardItem();
  hazardItem = item;
  if (!item) return;

  // The camera is read through its registered instance; without one there is no "ahead" to place
  // the copy at, so it stays where it was, as without a craft.
  if (Craft::Current && CourseCamera::Current) {
    // Needs no null test, since both getters return only copies that carry a marker.
    const Hazard* marker = MarkerOf(item);
    float x;
    // A long item is centred at x 0 and also gives the next ordinary item the longer distance.
    // With distances of 10 and 20, a long item followed by two ordinary ones is placed 20, 20 and
    // 10 ahead of the camera's height at each step.
    if (Hazard::IsLongItem(marker->type)) {
      hasSpawnedLongItem = true;
      distanceFromShip = ySpawnDistanceFromShipAfterLongItem;
      x = 0;
    } else {
      if (hasSpawnedLongItem) {
        distanceFromShip = ySpawnDistanceFromShipAfterLongItem;
        hasSpawnedLongItem = false;
      } else {
        distanceFromShip = ySpawnDistanceFromShip;
      }
      x = Craft::Current->GetTransform().Position().x;
    }
    item->GetTransform().SetPosition({x, CourseCamera::CamPos.y + distanceFromShip, 0});
  }

  // Judged after the move, so the new height counts: with the camera at 295, a distance of 10 and
  // a course length of 300, the copy lands at 305 and stays off. A copy left off still counts as
  // free and can be drawn again.
  if (!onPause && LevelManager::Instance &&
      item->GetTransform().Position().y <= static_cast<float>(LevelManager::Instance->levelExpLength))
    item->SetActive(true);
  if (onPause) onPause = false;
}

void WorldCreator::Describe(nlohmann::json& out) const {
  nlohmann::json list = nlohmann::json::array();
  for (const engine::ObjectRef& ref : hazardsList) {
    const engine::GameObject* o = ref.Get();
    if (!o) {
      // A destroyed copy keeps its place as null, so positions in the output match those in
      // hazardsList.
      list.push_back(nullptr);
      continue;
    }
    const Hazard* marker = o->GetComponent<Hazard>();
    list.push_back({{"kind", marker ? Hazard::Name(marker->type) : nullptr},
                    {"active", o->ActiveInHierarchy()},
                    {"position", engine::StateDump::Position(*o)}});
  }
  const engine::GameObject* item = hazardItem.Get();
  out = {{"ySpawnDistanceFromShip", ySpawnDistanceFromShip},
         {"ySpawnDistanceFromShipAfterLongItem", ySpawnDistanceFromShipAfterLongItem},
         {"secondsToWait", secondsToWait},
         {"timeForNext", timeForNext},
         {"hazardItem", item ? nlohmann::json(item->Name()) : nlohmann::json(nullptr)},
         {"hasSpawnedLongItem", hasSpawnedLongItem},
         {"loadOnce", loadOnce},
         {"onPause", onPause},
         {"distanceFromShip", distanceFromShip},
         {"hazardsList", list}};
}

}  // namespace game
