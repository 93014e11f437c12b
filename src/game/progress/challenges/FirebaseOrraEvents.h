#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace game {

// The analytics hook the challenge tracker reports completions to. It records nothing.
class FirebaseOrraEvents : public engine::Component {
  UPDRAFT_COMPONENT(FirebaseOrraEvents)
 public:
  static inline engine::InstanceRef<FirebaseOrraEvents> Instance;

  void LogChallengeCompletedEvent(std::int32_t /*challengeNumber*/) {}

 protected:
  void Awake() override { engine::RegisterSingleton(Instance, *this); }
};

}  // namespace game
