/*
 * Connects the game to the advertising service and keeps what its callbacks report. Awake
 * registers the singleton and starts the service, Start asks for both placements, and the load and
 * show callbacks then set hasRewardedLoaded and hasWatched. A completed rewarded video asks for
 * the next one, so the cycle keeps itself going. The service is fetched and tested at each use,
 * because there may be none.
 */
#include "game/ads/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentConfig.h"
#include "game/shared/BuildSettings.h"
#include "game/ads/AdsLog.h"

namespace game {

// The build's game ids come first, so Configure can replace them from the component's data.
AdManager::AdManager() : androidGameId(BuildSettings::AdsAndroidGameId()), iosGameId(BuildSettings::AdsIosGameId()) {}

void AdManager::Configure(engine::ComponentConfig& config) {
  config.Field("rewardedVideo", rewardedVideo);
  config.Field("video", video);
  config.Field("androidGameId", androidGameId);
  config.Field("iosGameId", iosGameId);
  config.Field("testMode", testMode);
}

void AdManager::Describe(nlohmann::json& out) const {
  out = {{"gameId", gameId},
         {"testMode", testMode},
         {"rewardedVideo", rewardedVideo},
         {"video", video},
         {"hasRewardedLoaded", hasRewardedLoaded},
         {"hasWatched", hasWatched}};
}

void AdManager::Awake() {
  // Comes before the registration, so an adapter without a service never becomes the singleton. It
  // must return at once after asking for its own removal.
  if (!engine::Ads::Service()) {
    engine::Log::Info("No advertising service: the advertising adapter removes itself");
    engine::World::Current()->DestroyComponent(this);
    return;
  }
  const bool registered = engine::RegisterSingleton(Instance, *this);
  // A duplicate has removed its object by now; its initialisation still goes out, but answers the
  // registered adapter, so no callback reaches a removed one.
  InitAds(registered ? this : Instance.Get());
}

void AdManager::InitAds(engine::AdsInitializationListener* listener) {
  // Whatever is not iOS uses the Android id. The choice is stored as well as passed on, since
  // Describe reports it.
  gameId = BuildSettings::IsIos() ? iosGameId : androidGameId;
  if (engine::AdService* service = engine::Ads::Service()) service->Initialize(gameId, testMode, listener);
}

void AdManager::Start() { LoadAd(); }

void AdManager::LoadAd() {
  engine::AdService* service = engine::Ads::Service();
  if (!service) return;
  service->Load(video, this);
  service->Load(rewardedVideo, this);
}

void AdManager::OnDestroy() {
  // Load and Show hand the service a pointer to this object, so it must be dropped before the
  // object goes.
  if (engine::AdService* service = engine::Ads::Service()) service->Forget(this);
}

void AdManager::ShowRewardBasedVideo() {
  if (engine::AdService* service = engine::Ads::Service()) service->Show(rewardedVideo, this);
}

void AdManager::OnInitializationComplete() { AdsLog::InitializationComplete(); }

void AdManager::OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) {
  AdsLog::InitializationFailed(error, message);
}

void AdManager::OnAdsAdLoaded(const std::string& placementId) {
  // Both placements report here, but the flag speaks for the rewarded one alone.
  if (placementId == rewardedVideo) hasRewardedLoaded = true;
}

// A failed load is logged and not tried again here, and the flag stays as it was.
void AdManager::OnAdsFailedToLoad(const std::string& placementId, engine::AdsLoadError error, const std::string& message) {
  engine::Log::Error("Error loading Ad Unit: " + placementId + " - " + std::string(engine::ErrorName(error)) + " - " +
                     message);
}

void AdManager::OnAdsShowFailure(const std::string& placementId, engine::AdsShowError error, const std::string& message) {
  engine::Log::Error("Error showing Ad Unit " + placementId + ": " + std::string(engine::ErrorName(error)) + " - " +
                     message);
}

void AdManager::OnAdsShowComplete(const std::string& placementId, engine::AdsShowCompletionState state) {
  if (placementId != rewardedVideo) return;
  // A show that ended in another state earns no reward, and the video still counts as it did
  // before.
  if (state != engine::AdsShowCompletionState::Completed) return;
  hasWatched = true;
  engine::Log::Error("Ad show");
  // Cleared before the new request, so that an answer arriving during Load would not be wiped out
  // afterwards.
  hasRewardedLoaded = false;
  if (engine::AdService* service = engine::Ads::Service()) service->Load(rewardedVideo, this);
}

}  // namespace game
