/*
 * Runs the confirmed deletion of saved progress. A press only opens the panel; each frame Update
 * polls the yes button's flag, closes the panel and calls DeleteAllSavedData, which erases the
 * stored data first and then resets the glider and challenge flags in memory. The game screen is
 * loaded again only when that succeeded.
 */
#include "game/progress/gliders/ResetButton.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentConfig.h"
#include "game/progress/challenges/ChallengeList.h"
#include "game/progress/gliders/GliderCatalogue.h"
#include "game/progress/gliders/ShipSelectManager.h"
#include "game/save/SaveRecords.h"

namespace game {
namespace {

// EraseProgress is handed just these names, so a new save file has to be added here, and the array
// size raised, for a reset to cover it.
constexpr std::array<std::string_view, 6> kResetOrder = {
    LevelDataFileName,     GoldAmountFileName,          SkinsFileName,
    ChallengeDataFileName, ChallengeTotalsDataFileName, GameStatsDataFileName,
};

// The game screen's place in the build.
constexpr int kGameScreen = 1;

}  // namespace

void ResetButton::Configure(engine::ComponentConfig& config) {
  config.Field("areYouSurePanel", areYouSurePanel);
  config.Field("yesButton", yesButton);
}

void ResetButton::OnPress() {
  engine::GameObject* panel = areYouSurePanel.Get();
  if (panel && !panel->ActiveInHierarchy()) panel->SetActive(true);
}

void ResetButton::Update() {
  Yes* yes = yesButton.Get();
  if (!yes || !yes->isPressed) return;
  engine::GameObject* panel = areYouSurePanel.Get();
  if (panel && panel->ActiveInHierarchy()) panel->SetActive(false);
  const bool reset = DeleteAllSavedData();
  // Cleared on failure too, or the erase would be tried again on the next frame.
  yes->isPressed = false;
  if (reset) engine::SceneManager::LoadScene(kGameScreen);
}

bool ResetButton::DeleteAllSavedData() {
  if (const auto erased = engine::Engine::Current()->EraseProgress(kResetOrder); !erased) {
    engine::Log::Error("progress not reset: " + erased.Error());
    return false;
  }
  if (ShipSelectManager* select = ShipSelectManager::Instance.Get(); select && select->gliders) {
    std::vector<Glider>& gliders = *select->gliders;
    for (std::size_t i = 0; i < gliders.size(); ++i) {
      // Only index 0 keeps both flags: three gliders end as true, false, false.
      gliders[i].isUnlocked = i == 0;
      gliders[i].isEquipped = i == 0;
    }
    // Has to follow the loop, which writes isUnlocked on every entry.
    GliderCatalogue::UnlockAlwaysAvailable(gliders);
  }
  // Nothing else would: with "/Challenge.dat" gone no load overrides the flags in memory.
  if (ChallengeList* chain = ChallengeList::Instance.Get()) chain->RestoreStartingFlags();
  return true;
}

}  // namespace game
