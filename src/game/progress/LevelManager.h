#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "game/session/LevelGoal.h"
#include "game/save/SaveRecords.h"

namespace engine {
class Slider;
class Text;
struct Template;
}  // namespace engine

namespace game {

// The level being played and its length: turns the craft's height into the run's distance, fills
// the level meter and the distance texts, places the finish line, notices the completed level,
// keeps the best distance and writes the level record. Raising the level is the session
// controller's job; the next run reads the new level when the game screen is loaded again.
//
// The stored record's members are fields here: `currentLevel` is 0 until creation decides (1 on a
// first launch, else whatever "/levelData.dat" holds, and 0 when that file is missing or
// damaged); `levelExpLength` is the level length in world units, also the finish line's height;
// `totalDistance` is the sum of the distances of all completed levels.
class LevelManager : public LevelGoal, public LevelData {
  UPDRAFT_COMPONENT(LevelManager)
 public:
  static inline engine::InstanceRef<LevelManager> Instance;

  // Widgets and the finish-line template come from the screen; any of them may be unset, and a
  // step that needs an unset one is skipped.
  engine::ComponentRef<engine::Slider> levelMeter;  // maximum = level length, value = distance
  engine::ComponentRef<engine::Text> levelText;
  const engine::Template* levelFinishLine = nullptr;
  engine::ObjectRef spawnedFinishLine;
  // The live read-out; without it no distance is counted, so the level cannot complete.
  engine::ComponentRef<engine::Text> DistanceCoveredText;
  engine::ComponentRef<engine::Text> DistanceCoveredTextLevelCompletePanel;
  engine::ComponentRef<engine::Text> NewDistanceCoveredTextLevelCompletePanel;
  engine::ComponentRef<engine::Text> yourDistanceText;
  engine::ComponentRef<engine::Text> yourFarthestDistanceReachedText;

  std::int32_t levelExpMultiplier = 2;
  std::int32_t currentLevelExp = 0;  // written by the craft's distance tracker; read by nobody
  std::int32_t distance = 0;         // the run's distance in whole world units
  bool isLevelComplete = false;
  bool playOnce = false;  // the completion sound has been played

  bool IsLevelComplete() const override { return isLevelComplete; }
  void AdvanceLevel() override;

  // The band length of the level times `levelExpMultiplier`; 0 for a level below 0.
  std::int32_t DetermineLevelLength(std::int32_t level) const;

  // Adds the run's distance to `totalDistance`, writes the record to "/levelData.dat" with
  // `levelExpLength` as 0 (the length follows from the level), then the "Levels" marker. The
  // session controller calls it once per completed level, after raising the level.
  void Save();
  // Takes the record from "/levelData.dat" but for `levelExpLength`, which is never read back; a
  // missing or damaged file changes nothing.
  void Load();

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::int32_t shownDistance_ = -1;  // the distance the texts show; -1 before the first count
  void CountDistance();
  void CompleteLevel();
  void RecordRunOver();
};

}  // namespace game
