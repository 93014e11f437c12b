#pragma once

#include <string>

namespace game {

// Fixed identifiers chosen when the game is built (CMake cache variables UPDRAFT_STORE_PACKAGE,
// UPDRAFT_PRIVACY_URL, UPDRAFT_ADS_ANDROID_GAME_ID, UPDRAFT_ADS_IOS_GAME_ID).
class BuildSettings {
 public:
  // The store's package identifier of the game, for the rating link.
  static std::string StorePackageId();
  static std::string PrivacyPolicyUrl();
  // The advertising service's game identifiers: the iOS one on iOS, the other on every platform.
  static std::string AdsAndroidGameId();
  static std::string AdsIosGameId();
  static bool IsIos();
};

}  // namespace game
