#pragma once

#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Component.h"

namespace game {

// Only initialises the advertising service, on creation, with itself as the listener. It registers
// no instance and loads nothing.
class AdsInit : public engine::Component, public engine::AdsInitializationListener {
  UPDRAFT_COMPONENT(AdsInit)
 public:
  std::string androidGameId;
  std::string iosGameId;
  bool testMode = true;
  std::string gameId;

  AdsInit();
  void InitAds();

  void OnInitializationComplete() override;
  void OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) override;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override { InitAds(); }
  void OnDestroy() override;
};

}  // namespace game
