/*
 * Makes the advertising components known to the component registry and the state dump in one call.
 */
#include "game/ads/AdsRegistration.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdsInit.h"
#include "game/ads/FirebaseInit.h"
#include "game/ads/InitGoogleAds.h"

namespace game {

void RegisterAdsTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<AdManager>();
  ComponentRegistry::Register<AdsInit>();
  ComponentRegistry::Register<InitGoogleAds>();
  ComponentRegistry::Register<FirebaseInit>();

  // Of the four types only the adapter keeps a static Instance, so only it is listed here.
  engine::StateDump::RegisterInstance("AdManager", AdManager::Instance);
}

}  // namespace game
