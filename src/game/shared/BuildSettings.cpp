/*
 * Turns build-time macros into strings at run time. A fallback here applies only when the build
 * has not defined that macro, so a definition given to the compiler wins.
 */
#include "game/shared/BuildSettings.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#ifndef UPDRAFT_STORE_PACKAGE
#define UPDRAFT_STORE_PACKAGE "org.updraft.game"
#endif
#ifndef UPDRAFT_PRIVACY_URL
#define UPDRAFT_PRIVACY_URL "https://updraft.example.org/privacy"
#endif
#ifndef UPDRAFT_ADS_ANDROID_GAME_ID
#define UPDRAFT_ADS_ANDROID_GAME_ID "4000001"
#endif
#ifndef UPDRAFT_ADS_IOS_GAME_ID
#define UPDRAFT_ADS_IOS_GAME_ID "4000002"
#endif

namespace game {

std::string BuildSettings::StorePackageId() { return UPDRAFT_STORE_PACKAGE; }
std::string BuildSettings::PrivacyPolicyUrl() { return UPDRAFT_PRIVACY_URL; }
std::string BuildSettings::AdsAndroidGameId() { return UPDRAFT_ADS_ANDROID_GAME_ID; }
std::string BuildSettings::AdsIosGameId() { return UPDRAFT_ADS_IOS_GAME_ID; }

// Settled by the preprocessor, not at run time. TARGET_OS_IPHONE is 0 on a Mac, so a desktop Apple
// build answers false as well.
bool BuildSettings::IsIos() {
#if defined(__APPLE__) && TARGET_OS_IPHONE
  return true;
#else
  return false;
#endif
}

}  // namespace game
