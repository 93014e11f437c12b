#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// What a run is measured against and what it brought: the best distance on the start screen, and
// on the game-over and level-complete panels the gold collected in this run and, once the run has
// raised the best distance, a "New best!" badge that flashes in with its own sound.
//
// The best is read on the screen's first frame, before any run can raise it; the gold is the gold
// account's gold of this run (pieces picked up, not challenge rewards).
class RunSummary : public engine::Component {
  UPDRAFT_COMPONENT(RunSummary)
 public:
  static inline engine::InstanceRef<RunSummary> Instance;

  engine::ComponentRef<engine::Text> startBest;  // "Best: N M", hidden while there is no best
  engine::ComponentRef<engine::Text> gameOverGold;
  engine::ComponentRef<engine::Text> levelCompleteGold;
  engine::ObjectRef gameOverBest;       // the badges, switched off in the screen's data
  engine::ObjectRef levelCompleteBest;
  int newBestSound = 4;                 // the effect slot played with the badge
  float flashSeconds = 1.2f;

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Fills a panel's gold line while the panel shows; true when it shows.
  bool ShowGold(engine::Text* line);
  void Celebrate(engine::GameObject* badge);
  void Flash();

  std::int32_t bestBefore_ = 0;
  std::int32_t goldShown_ = -1;
  engine::ObjectRef celebrated_;  // the badge shown, none until the best rises
  double celebratedAt_ = 0;
};

}  // namespace game
