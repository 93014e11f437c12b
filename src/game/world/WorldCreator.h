#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace game {

// The hazard spawner. On its first frame it copies the obstacle families of the current level's
// band into the hazard list, once per template; after the start tap it places one copy at a time
// ahead of the camera, a gate at the start of every cycle over the list and a random free
// non-gate otherwise. It never makes an obstacle during play: copies come back by being switched
// off (by their own timed switch-off or by the craft).
class WorldCreator : public engine::Component {
  UPDRAFT_COMPONENT(WorldCreator)
 public:
  static inline engine::InstanceRef<WorldCreator> Instance;

  std::vector<const engine::Template*> wcGates;
  std::vector<const engine::Template*> wcSpheres;
  std::vector<const engine::Template*> wcHex;
  std::vector<const engine::Template*> wcSquare;
  std::vector<const engine::Template*> wcRect;
  std::vector<const engine::Template*> wcCurves;
  std::vector<const engine::Template*> wcBlock;
  std::vector<const engine::Template*> wcBarrage;
  std::vector<const engine::Template*> wcSquareMaze;
  std::vector<const engine::Template*> wcSpikeMaze;
  std::vector<const engine::Template*> wcGenericMaze;
  std::vector<const engine::Template*> wcCircleOfDoom;
  std::vector<const engine::Template*> wcHazardsOfMotion;
  std::vector<const engine::Template*> wcMissiles;

  // The copies made for this run, in creation order; fixed in size and order after the first frame.
  std::vector<engine::ObjectRef> hazardsList;

  float ySpawnDistanceFromShip = 10;
  float ySpawnDistanceFromShipAfterLongItem = 18;
  float secondsToWait = 3;
  float timeForNext = 2;
  engine::ObjectRef hazardItem;
  bool hasSpawnedLongItem = false;
  bool loadOnce = false;
  // Set by the per-frame step whenever the craft is down; the next step that chooses a copy leaves
  // it off and clears the latch, so a crash and a continue between two steps still cost that copy.
  bool onPause = false;
  float distanceFromShip = 0;

  // Builds the hazard list from the current level's band; without a level progression it stays
  // empty for the run.
  void SetHazardList();

  void AddGates();
  void AddSphere();
  void AddSquare();
  void AddHex();
  void AddRect();
  void AddCurves();
  void AddBarrage();
  void AddBlock();
  void AddSquareMaze();
  void AddSpikeMaze();
  void AddGenericMaze();
  void AddCirclesOfDoom();
  void AddHazardsOfMotion();
  void AddMissile();

  // A free gate drawn uniformly from the free gates of the hazard list; nullptr when there is none.
  engine::GameObject* GetGateHazardItem();
  // Up to n independent uniform draws over the n entries of the hazard list; the first that is free
  // and not a gate, or nullptr. May fail although a free non-gate exists.
  engine::GameObject* GetHazardItem();

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CopyInto(const std::vector<const engine::Template*>& family);
  engine::Sequence SetWorld();
  void SpawnStep(std::size_t index);

  // The free gates of the latest gate selection, kept between cycles so that a selection does not
  // allocate once the list has reached the number of gates.
  std::vector<engine::GameObject*> freeGates_;
};

}  // namespace game
