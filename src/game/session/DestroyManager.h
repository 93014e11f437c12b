#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace game {

// Holds the one flag through which the rest of the game learns that the craft has crashed.
class DestroyManager : public engine::Component {
  UPDRAFT_COMPONENT(DestroyManager)
 public:
  static inline engine::InstanceRef<DestroyManager> Instance;

  // The craft has crashed and has not been brought back by a continue.
  bool isDestroyed = false;

  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override { engine::RegisterSingleton(Instance, *this); }
  // Cleared on the first frame, not at creation.
  void Start() override { isDestroyed = false; }
};

}  // namespace game
