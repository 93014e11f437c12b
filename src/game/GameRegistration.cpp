/*
 * Calls the registration function of each area of the game in turn; a new area needs its include
 * and its call here. Network play drops out when UPDRAFT_NO_NETWORK is defined, and the guards
 * around its include and its call must stay alike, or the call would lack its declaration.
 */
#include "game/GameRegistration.h"

#include "game/ads/AdsRegistration.h"
#include "game/autopilot/AutopilotRegistration.h"
#include "game/craft/CraftRegistration.h"
#ifndef UPDRAFT_NO_NETWORK
#include "game/net/NetRegistration.h"
#endif
#include "game/presentation/PresentationRegistration.h"
#include "game/progress/ProgressRegistration.h"
#include "game/progress/challenges/ChallengeRegistration.h"
#include "game/progress/gliders/GliderRegistration.h"
#include "game/session/SessionRegistration.h"
#include "game/world/WorldRegistration.h"

namespace game {

void RegisterGame() {
  RegisterSessionTypes();
  RegisterProgressTypes();
  RegisterChallengeTypes();
  RegisterGliderTypes();
  RegisterCraftTypes();
  RegisterWorldTypes();
  RegisterPresentationTypes();
  RegisterAdsTypes();
  RegisterAutopilot();
#ifndef UPDRAFT_NO_NETWORK  // the browser build has no network play
  RegisterNetTypes();
#endif
}

}  // namespace game
