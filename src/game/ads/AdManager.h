#pragma once

#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace game {

// The game screen's adapter to the advertising service. It initialises the service on creation,
// asks for the interstitial and the rewarded placement on its first frame, and keeps the two facts
// the continue offer needs: a rewarded advertisement is loaded, and one has been watched to the end.
// After a watched one it asks for the next. A fresh adapter, with both flags clear, comes with every
// load of the game screen. Without an advertising service the adapter removes itself (only
// itself, not its object): the screen then has no adapter at all.
class AdManager : public engine::Component,
                  public engine::AdsInitializationListener,
                  public engine::AdsLoadListener,
                  public engine::AdsShowListener {
  UPDRAFT_COMPONENT(AdManager)
 public:
  static inline engine::InstanceRef<AdManager> Instance;

  std::string rewardedVideo = "rewardedVideo";
  std::string video = "video";
  std::string androidGameId;  // build settings unless the screen gives them
  std::string iosGameId;
  bool testMode = true;
  std::string gameId;
  bool hasRewardedLoaded = false;
  bool hasWatched = false;

  AdManager();

  // Asks for the rewarded advertisement; whether one is loaded is the caller's business.
  void ShowRewardBasedVideo();
  void InitAds(engine::AdsInitializationListener* listener);
  void LoadAd();

  void OnInitializationComplete() override;
  void OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) override;
  void OnAdsAdLoaded(const std::string& placementId) override;
  void OnAdsFailedToLoad(const std::string& placementId, engine::AdsLoadError error, const std::string& message) override;
  void OnAdsShowFailure(const std::string& placementId, engine::AdsShowError error, const std::string& message) override;
  void OnAdsShowStart(const std::string&) override {}
  void OnAdsShowClick(const std::string&) override {}
  void OnAdsShowComplete(const std::string& placementId, engine::AdsShowCompletionState state) override;

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
