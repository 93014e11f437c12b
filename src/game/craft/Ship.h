#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/session/Craft.h"

namespace engine {
class AudioSource;
class BoxCollider2D;
class Collider2D;
class GameObject;
class ShapeRenderer;
}  // namespace engine

namespace game {

class GliderZoneManager;

// The glider the player flies. Each physics step it reads the finger, sets the climb speed, moves,
// lets a hit of the previous step take effect as a crash, and runs its collision check and the
// recovery blink. The press that starts the run starts the climb, however short; from then on the craft climbs at the last speed
// chosen while a finger was down, and slides sideways towards the finger while one is held.
//
// The craft moves along its own axes, so the banking belongs on a visual child, never on the craft.
class Ship : public Craft {
  UPDRAFT_COMPONENT(Ship)
 public:
  engine::ComponentRef<engine::BoxCollider2D> boxCollider;  // its size is the collision query's
  static inline engine::InstanceRef<Ship> Instance;
  float speed = 0;      // target climb speed, units/s: the last one chosen while the finger was down
  float moveSpeed = 0;  // climb speed with the finger down; set by each glider template
  float strafeSpeed = 0;  // horizontal follow rate, 1/s
  float timeToMove = 0;   // vertical acceleration towards the target, units/s²
  bool isHandDown = false;
  float glideBoosterSpeed = 0;  // climb speed with the finger down inside the glider zone
  engine::Vector3 velocity{};   // flight changes only y
  engine::Vector3 saveVelocity{};  // parked while a booster stalls the craft
  engine::Vector3 newMousePos{};   // the finger in world coordinates, last held step
  // A hazard was hit in the last collision check; the next step's crash test reads it.
  bool isHitGround = false;
  // Grows by the target speed × 0.0002 per physics step with the finger down, whatever the step's
  // length.
  float distanceTraveled = 0;
  engine::ComponentRef<engine::AudioSource> shipAudio;  // plays the glide sound
  float recoveryTime = 3;  // length of the blink after a glider zone, s
  float timerToRecover = 0;
  engine::ComponentRef<engine::ShapeRenderer> shipRenderer;  // its alpha blinks during the recovery
  // A grace period during which a pending crash does not take effect; a granted continue starts it,
  // and it ends after `timeToRespawn` seconds of flight; the craft blinks until it ends.
  bool respawn = false;
  float timeToRespawn = 4;

  float DistanceTraveled() const override { return distanceTraveled; }
  void SetRespawn(bool v) override { respawn = v; }

  // The press on the start area reaches it after that frame's physics steps and may be over
  // before the next one: the next flying step takes it as a finger down however short it was.
  void TakeStartPress() override { startPressed_ = true; }
  // The input step: finger down, held and released, as the displayed frame reports them.
  void CheckForMouse();
  // Everything overlapping the craft's box, by tag: gold is collected, a booster starts the glider
  // zone, a hazard marks the craft hit, anything else pushes it out.
  void CheckForCollision();

  // moveSpeed, strafeSpeed and timeToMove have no defaults: every glider template must give them.
  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Fly(float dt);
  void Crash();
  void Recover(GliderZoneManager& zone, float dt);
  void CoastToFinish(float dt);
  void CollectGold(engine::GameObject& gold);
  void TakeMissile(engine::GameObject& missile);
  void TakeBooster(engine::GameObject& booster);
  void PushOut(engine::Collider2D& other);

  engine::Sequence DisableAfterTime(engine::ObjectRef go);
  engine::Sequence WaitForGlider(float sec);

  std::vector<engine::Collider2D*> overlaps_;
  bool startPressed_ = false;  // a start press not yet taken by a flying step
};

}  // namespace game
