/*
 * Copies the account's gold total into the text on its own object, on the first frame and then on
 * each frame in which the craft has covered some distance or the Skins screen is active.
 */
#include "game/progress/CoinAccountsDisplay.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/session/Craft.h"
#include "game/progress/CoinAccountsManager.h"

namespace game {

void CoinAccountsDisplay::Start() {
  goldCountTxt = GetGameObject().GetComponent<engine::Text>();
  Refresh();
}

void CoinAccountsDisplay::Update() {
  if (const Craft* craft = Craft::Current.Get(); craft && craft->DistanceTraveled() > 0) Refresh();
  if (engine::SceneManager::GetActiveSceneName() == "Skins") Refresh();
}

void CoinAccountsDisplay::Refresh() {
  engine::Text* text = goldCountTxt.Get();
  const CoinAccountsManager* account = CoinAccountsManager::Instance.Get();
  // Without an account the old text stays instead of dropping to 0.
  if (text && account) text->text = std::to_string(account->goldCount);
}

}  // namespace game
