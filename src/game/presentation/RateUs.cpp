/*
 * Runs the click as a sequence, so the wait before the store opens does not hold up the frame.
 */
#include "game/presentation/RateUs.h"

#include "engine/runtime/Prefs.h"
#include "engine/links/Links.h"
#include "game/shared/BuildSettings.h"
#include "game/save/PrefKeys.h"

namespace game {

std::string RateUs::StoreLink() { return "market://details?id=" + BuildSettings::StorePackageId(); }

void RateUs::Rate() { StartSequence(OpenStore()); }

engine::Sequence RateUs::OpenStore() {
  co_await engine::WaitForSeconds{timer};
  engine::Links::Open(StoreLink());
  // Comes after the wait, so a sequence stopped early leaves the player unrated.
  engine::Prefs::SetInt(PrefKeys::HasRated, 1);
}

}  // namespace game
