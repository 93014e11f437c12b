/*
 * Writes how the service's initialisation ended to the engine log, a failure as an error line with
 * the error's name before the message.
 */
#include "game/ads/AdsLog.h"

#include "engine/core/Log.h"

namespace game {

void AdsLog::InitializationComplete() { engine::Log::Info("Advertising service initialisation complete."); }

void AdsLog::InitializationFailed(engine::AdsInitializationError error, const std::string& message) {
  engine::Log::Error("Advertising service initialisation failed: " + std::string(engine::ErrorName(error)) + " - " +
                     message);
}

}  // namespace game
