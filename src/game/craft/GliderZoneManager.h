#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Keeps the glider zone's flags and timer and switches the backdrop for it. It does not start a
// zone: the craft's collision check sets `gliderZoneEnabled` when it takes a booster, and the
// craft's recovery clears `startRecovery`. Every zone lasts `coolDownTime` seconds of scaled frame
// time (the timer is reset when a zone ends), then the recovery runs.
class GliderZoneManager : public engine::Component {
  UPDRAFT_COMPONENT(GliderZoneManager)
 public:
  static inline engine::InstanceRef<GliderZoneManager> Instance;

  // Backdrop layers set in the screen; any may be unset, and an unset one is skipped.
  engine::ObjectRef fallingStars;
  engine::ObjectRef fallingStarsFaded;
  engine::ObjectRef largeFallingBlocksOfStar;
  engine::ObjectRef gliderZoneEffect;  // on only during the zone

  bool gliderZoneEnabled = false;
  bool startRecovery = false;  // the recovery after a zone is running
  bool once = false;           // a zone has just ended and the backdrop is still to be restored
  float timerToCoolDown = 0;   // time left in the current zone
  float coolDownTime = 0;      // length of one zone; no default, the screen sets it

  // Hide a layer that is shown; show a layer that is hidden. An unset layer is skipped.
  void DisableStars(engine::GameObject* layer);
  void EnableStar(engine::GameObject* layer);

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CountDown(float dt);
};

}  // namespace game
