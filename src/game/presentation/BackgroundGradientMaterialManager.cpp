/*
 * Picks the backdrop's material from the current level. Configure fills the list and enforces its
 * minimum length, which Start relies on when it indexes the list with the result of SlotForLevel.
 * Start runs the choice once and changes the material only if a level progression, a list and a
 * renderer are all present.
 */
#include "game/presentation/BackgroundGradientMaterialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/scene/ComponentConfig.h"
#include "game/progress/LevelManager.h"

namespace game {

int BackgroundGradientMaterialManager::SlotForLevel(int level) {
  if (level <= 10) return 0;
  // Integer division groups the tens: level 11 gives 10 / 10 = 1, level 20 gives 19 / 10 = 1, and
  // level 210 gives 209 / 10 = 20, the last of the 21 slots. Levels of 10 or below, zero and
  // negatives included, were given slot 0 above.
  if (level <= 210) return (level - 1) / 10;
  return -1;
}

void BackgroundGradientMaterialManager::Configure(engine::ComponentConfig& config) {
  if (!config.Has("materialLists")) return;
  const engine::DataNode list = config.At("materialLists");
  if (!list.IsArray()) config.Fail("materialLists", "expected a list of materials");
  // A longer list is accepted; the entries past the bands can be reached only by the random draw.
  if (list.Size() < static_cast<std::size_t>(kBands))
    config.Fail("materialLists", "expected a material for each of the " + std::to_string(kBands) +
                                     " level bands, got " + std::to_string(list.Size()));
  for (const engine::DataNode entry : list) materialLists.push_back(engine::ReadMaterial(config, "materialLists", entry));
  hasMaterialLists = true;
}

void BackgroundGradientMaterialManager::Start() {
  engine::MaterialRenderer* renderer = GetGameObject().GetComponent<engine::MaterialRenderer>();
  rend = renderer;
  // Enabled before the checks below, so the backdrop is drawn with its own material even when no
  // band is chosen.
  if (renderer) renderer->SetEnabled(true);
  const LevelManager* level = LevelManager::Instance.Get();
  if (!level || !hasMaterialLists || materialLists.empty() || !renderer) return;
  int slot = SlotForLevel(level->currentLevel);
  if (slot < 0) slot = engine::Random::Range(0, static_cast<int>(materialLists.size()));
  renderer->material = materialLists[static_cast<std::size_t>(slot)];
}

}  // namespace game
