/*
 * Picks the platform's game id, starts the advertising service with it and passes the service's
 * answer to the shared log lines.
 */
#include "game/ads/AdsInit.h"

#include "engine/scene/ComponentConfig.h"
#include "game/shared/BuildSettings.h"
#include "game/ads/AdsLog.h"

namespace game {

AdsInit::AdsInit() : androidGameId(BuildSettings::AdsAndroidGameId()), iosGameId(BuildSettings::AdsIosGameId()) {}

void AdsInit::Configure(engine::ComponentConfig& config) {
  config.Field("androidGameId", androidGameId);
  config.Field("iosGameId", iosGameId);
  config.Field("testMode", testMode);
}

void AdsInit::InitAds() {
  gameId = BuildSettings::IsIos() ? iosGameId : androidGameId;
  // Without a service gameId is still set, but nothing is initialised and no callback is
  // requested.
  if (engine::AdService* service = engine::Ads::Service()) service->Initialize(gameId, testMode, this);
}

void AdsInit::OnDestroy() {
  // InitAds handed the service a bare pointer to this object, which must not be called once the
  // object is gone.
  if (engine::AdService* service = engine::Ads::Service()) service->Forget(this);
}

void AdsInit::OnInitializationComplete() { AdsLog::InitializationComplete(); }

void AdsInit::OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) {
  AdsLog::InitializationFailed(error, message);
}

}  // namespace game
