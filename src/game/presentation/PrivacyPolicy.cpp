/*
 * Hands the build's own policy address to the engine's link opener.
 */
#include "game/presentation/PrivacyPolicy.h"

#include "engine/links/Links.h"
#include "game/shared/BuildSettings.h"

namespace game {

void PrivacyPolicy::OpenURL() { engine::Links::Open(BuildSettings::PrivacyPolicyUrl()); }

}  // namespace game
