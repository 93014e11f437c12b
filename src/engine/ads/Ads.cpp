#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"

namespace engine {

AdService* Ads::Service() { return Engine::Current() ? Engine::Current()->GetAdService() : nullptr; }

}  // namespace engine
