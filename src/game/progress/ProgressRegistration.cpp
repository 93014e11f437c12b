#include "game/progress/ProgressRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Widget.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/GameStatsManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/CoinAccountsDisplay.h"
#include "game/progress/SaveFiles.h"

namespace game {
namespace {

nlohmann::json TextOf(const engine::ComponentRef<engine::Text>& widget) {
  const engine::Text* t = widget.Get();
  return t ? nlohmann::json(t->text) : nlohmann::json(nullptr);
}

nlohmann::json DumpLevelManager() {
  const LevelManager* lm = LevelManager::Instance.Get();
  if (!lm) return nullptr;
  nlohmann::json meter = nullptr;
  if (const engine::Slider* s = lm->levelMeter.Get()) meter = {{"value", s->Value()}, {"maxValue", s->maxValue}};
  nlohmann::json finishLine = nullptr;
  if (const engine::GameObject* f = lm->spawnedFinishLine.Get()) {
    const engine::Vector3 p = f->GetTransform().Position();
    finishLine = {{"position", {p.x, p.y, p.z}}};
  }
  return {{"currentLevel", lm->currentLevel},
          {"levelExpLength", lm->levelExpLength},
          {"levelExpMultiplier", lm->levelExpMultiplier},
          {"currentLevelExp", lm->currentLevelExp},
          {"distance", lm->distance},
          {"totalDistance", lm->totalDistance},
          {"isLevelComplete", lm->isLevelComplete},
          {"playOnce", lm->playOnce},
          {"levelMeter", meter},
          {"levelText", TextOf(lm->levelText)},
          {"DistanceCoveredText", TextOf(lm->DistanceCoveredText)},
          {"DistanceCoveredTextLevelCompletePanel", TextOf(lm->DistanceCoveredTextLevelCompletePanel)},
          {"NewDistanceCoveredTextLevelCompletePanel", TextOf(lm->NewDistanceCoveredTextLevelCompletePanel)},
          {"yourDistanceText", TextOf(lm->yourDistanceText)},
          {"yourFarthestDistanceReachedText", TextOf(lm->yourFarthestDistanceReachedText)},
          {"spawnedFinishLine", finishLine}};
}

nlohmann::json DumpCoinAccountsManager() {
  const CoinAccountsManager* c = CoinAccountsManager::Instance.Get();
  if (!c) return nullptr;
  return {{"goldCount", c->goldCount}, {"currentGold", c->currentGold}, {"currentTotalGold", c->currentTotalGold}};
}

nlohmann::json DumpGameStatsManager() {
  const GameStatsManager* g = GameStatsManager::Instance.Get();
  if (!g) return nullptr;
  return {{"m_amountSpent", g->m_amountSpent},
          {"m_powerupHitCount", g->m_powerupHitCount},
          {"totalBoostCount", g->totalBoostCount},
          {"m_gamesPlayed", g->m_gamesPlayed},
          {"levelCompleteCount", g->levelCompleteCount},
          {"crashCount", g->crashCount},
          {"m_totalCoinsCollected", g->m_totalCoinsCollected},
          {"m_totalScores", g->m_totalScores}};
}

// Each save file by name: its decoded record, "absent", or the reason it cannot be decoded.
nlohmann::json DumpFiles() {
  const engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  return DescribeSaveFiles(e->Data());
}

}  // namespace

void RegisterProgressTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<LevelManager>();
  ComponentRegistry::Register<CoinAccountsManager>();
  ComponentRegistry::Register<GameStatsManager>();
  ComponentRegistry::Register<CoinAccountsDisplay>();

  engine::StateDump::Register("LevelManager", DumpLevelManager);
  engine::StateDump::Register("CoinAccountsManager", DumpCoinAccountsManager);
  engine::StateDump::Register("GameStatsManager", DumpGameStatsManager);
  engine::StateDump::Register("files", DumpFiles);
}

}  // namespace game
