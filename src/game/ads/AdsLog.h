#pragma once

#include <string>

#include "engine/ads/AdService.h"

namespace game {

// The two initialisation lines, shared by the adapter and the start-up helper.
class AdsLog {
 public:
  static void InitializationComplete();
  static void InitializationFailed(engine::AdsInitializationError error, const std::string& message);
};

}  // namespace game
