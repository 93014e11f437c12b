/*
 * Compares the locked gliders with the player's level and stored distance once in Start, then
 * waits in Update for the equip button. Announce unlocks the glider in the shared list and keeps
 * its index in unlockedSkin, which Update later passes on to be saved as the current glider.
 */
#include "game/progress/gliders/NewGliderUnlocked.h"

#include "engine/runtime/StateDump.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Prefs.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"
#include "game/progress/LevelManager.h"
#include "game/progress/gliders/BuyBtn.h"
#include "game/progress/gliders/ShipImageSelect.h"
#include "game/progress/gliders/ShipSelectManager.h"
#include "game/progress/gliders/UnlockRules.h"
#include "game/save/PrefKeys.h"

namespace game {

void NewGliderUnlocked::Configure(engine::ComponentConfig& config) {
  config.Field("gliderUnlockedPanel", gliderUnlockedPanel);
  config.Field("gliderImage", gliderImage);
  config.Field("equipBtn", equipBtn);
}

void NewGliderUnlocked::Awake() {
  if (engine::Prefs::HasKey(PrefKeys::Distance)) highestDistance = engine::Prefs::GetInt(PrefKeys::Distance);
}

void NewGliderUnlocked::Start() {
  // With no LevelManager the level stays 0, just as the distance stays 0 when its key is absent.
  if (const LevelManager* level = LevelManager::Instance.Get()) currentLevel = level->currentLevel;
  const ShipSelectManager* select = ShipSelectManager::Instance.Get();
  if (!select || !select->gliders) return;
  const std::vector<Glider>& gliders = *select->gliders;
  // The loop runs on after a hit, but once the panel shows, Announce returns at once. If gliders 2
  // and 5 both qualify, 2 is announced and 5 stays locked.
  for (std::size_t i = 0; i < gliders.size(); ++i) {
    const Glider& g = gliders[i];
    if (!g.isUnlocked && ConditionMet(g.shipCondition, g.conditionLength, currentLevel, highestDistance)) Announce(i);
  }
}

void NewGliderUnlocked::Announce(std::size_t i) {
  engine::GameObject* panel = gliderUnlockedPanel.Get();
  // Tested before the flag changes, so a glider is not unlocked when there is no panel to announce
  // it on.
  if (!panel || panel->ActiveInHierarchy()) return;
  Glider& g = (*ShipSelectManager::Instance->gliders)[i];
  g.isUnlocked = true;
  unlockedSkin = static_cast<std::int32_t>(i);
  if (engine::Image* picture = gliderImage.Get()) picture->sprite = g.gliderImg;
  panel->SetActive(true);
}

void NewGliderUnlocked::Update() {
  BuyBtn* button = equipBtn.Get();
  // A press counts only while the button is visible.
  if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->isPressed) return;
  if (ShipSelectManager* select = ShipSelectManager::Instance.Get(); select && select->gliders) {
    // The screen changes at the end of this frame, so the file is complete before the glider
    // screen reads it.
    engine::SceneManager::LoadScene("Skins");
    select->SaveNewCurrent(unlockedSkin);
  }
  // Cleared so that one press acts once; this and closing the panel happen even when there was no
  // manager to save through.
  button->isPressed = false;
  if (engine::GameObject* panel = gliderUnlockedPanel.Get()) panel->SetActive(false);
}

void NewGliderUnlocked::Describe(nlohmann::json& out) const {
  out = {{"currentLevel", currentLevel},
         {"highestDistance", highestDistance},
         {"unlockedSkin", unlockedSkin},
         {"gliderUnlockedPanel", engine::StateDump::Panel(gliderUnlockedPanel)},
         {"gliderImage", gliderImage ? nlohmann::json(gliderImage->sprite) : nlohmann::json(nullptr)}};
}

}  // namespace game
