#include "game/craft/Ship.h"

#include <cmath>

#include "engine/runtime/StateDump.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/ComponentConfig.h"
#include "game/craft/FollowFinger.h"
#include "game/craft/GliderZoneManager.h"
#include "game/craft/Vibrate.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/EventManager.h"
#include "game/session/GameManager.h"
#include "game/world/Hazard.h"
#include "game/world/ParticleFXManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/PushOut.h"
#include "game/world/ShockWavePoolKing.h"

namespace game {
namespace {

constexpr float kDistancePerStep = 0.0002f;  // per unit of target speed, per physics step
constexpr std::int64_t kVibrationMilliseconds = 18;
constexpr float kStallOnBooster = 0.02f;    // about one physics step
constexpr float kHazardLingers = 0.8f;      // a hazard that hit the craft switches off this much later
constexpr float kRespawnGrace = 4;

// An effect from a pool, placed and switched on; nothing when the pool hands out none.
void Show(engine::GameObject* effect, engine::Vector3 at) {
  if (!effect) return;
  effect->GetTransform().SetPosition(at);
  effect->SetActive(true);
}

}  // namespace

void Ship::Configure(engine::ComponentConfig& config) {
  config.Require("moveSpeed", moveSpeed);
  config.Require("strafeSpeed", strafeSpeed);
  config.Require("timeToMove", timeToMove);
  config.Field("recoveryTime", recoveryTime);
}

void Ship::Awake() {
  if (engine::RegisterSingleton(Instance, *this)) Current.Set(this);
}

void Ship::Start() {
  engine::GameObject& self = GetGameObject();
  boxCollider = self.GetComponent<engine::BoxCollider2D>();
  shipAudio = self.GetComponent<engine::AudioSource>();
  glideBoosterSpeed = moveSpeed * 2;
  timerToRecover = recoveryTime;
  shipRenderer = self.GetComponentInChildren<engine::ShapeRenderer>();
}

void Ship::Update() { AnchorKeyboardPointer(GetTransform()); }

void Ship::FixedUpdate() {
  const GameManager* session = GameManager::Instance.Get();
  if (!session || !session->hasGameStarted) return;
  const float dt = engine::Time::DeltaTime();
  const LevelManager* level = LevelManager::Instance.Get();
  if (level && !level->isLevelComplete && !session->isGameOver) Fly(dt);
  if (level && level->isLevelComplete) CoastToFinish(dt);
  if (respawn) {
    // The craft blinks through its grace, as through the recovery after a glider zone, so that
    // the player sees how long it stays protected.
    timeToRespawn -= dt;
    engine::ShapeRenderer* look = shipRenderer.Get();
    if (look) look->color.a = std::fabs(std::sin(static_cast<float>(engine::Time::GameTime())));
    if (timeToRespawn <= 0) {
      respawn = false;
      timeToRespawn = kRespawnGrace;
      if (look) look->color.a = 1;
    }
  }
}

void Ship::Fly(float dt) {
  GliderZoneManager* zone = GliderZoneManager::Instance.Get();
  CheckForMouse();
  const bool launch = startPressed_;
  startPressed_ = false;
  if (isHandDown || launch) {
    const float target = zone && zone->gliderZoneEnabled ? glideBoosterSpeed : moveSpeed;
    speed = target;
    distanceTraveled += target * kDistancePerStep;
    velocity.y = engine::Mathf::MoveTowards(velocity.y, target, timeToMove * dt);
  } else if (!GameManager::Instance->isContinuing) {
    velocity.y = engine::Mathf::MoveTowards(velocity.y, speed, timeToMove * dt);
  }
  GetTransform().Translate(velocity * dt);

  // A hit of the previous step becomes a crash now, unless a booster later in that same check
  // switched the zone on.
  if (isHitGround && zone && !zone->gliderZoneEnabled && !respawn) Crash();

  // The rest of the step runs after a crash too. The switched-off craft's box takes no part in
  // queries, so this last check finds nothing and leaves `isHitGround` clear: a continued run does
  // not end in its first step.
  if (zone) {
    if (!(respawn && zone->gliderZoneEnabled)) CheckForCollision();
    if (zone->startRecovery) Recover(*zone, dt);
  }
}

void Ship::CheckForMouse() {
  const float dt = engine::Time::DeltaTime();
  engine::Transform& t = GetTransform();
  if (engine::Input::PointerWentDown()) {
    isHandDown = true;
    if (ShockWavePoolKing::Instance) Show(ShockWavePoolKing::Instance->GetShockWave(), t.Position());
  }
  if (engine::Input::PointerHeld()) {
    isHandDown = true;
    if (const auto finger = FollowFinger(t, strafeSpeed, dt)) newMousePos = *finger;
    EventManager::OnFingerHeld.Raise();
  }
  // Not "went up": a release in a displayed frame without a physics step would never be seen.
  if (!engine::Input::PointerHeld()) isHandDown = false;
}

void Ship::CheckForCollision() {
  overlaps_.clear();
  const engine::BoxCollider2D* box = boxCollider.Get();
  if (box && box->IsActiveAndEnabled()) {
    const engine::Vector3 p = GetTransform().Position();
    engine::Physics2D::OverlapBoxAll({p.x, p.y}, box->size, overlaps_);
  }
  isHitGround = false;

  const GliderZoneManager* zone = GliderZoneManager::Instance.Get();
  // The reactions switch objects off but never destroy one, so every collider found stays valid.
  for (engine::Collider2D* other : overlaps_) {
    engine::GameObject& o = other->GetGameObject();
    if (o.CompareTag("Gold")) {
      CollectGold(o);
      continue;
    }
    // From the booster to the end of the recovery the craft is protected; gold is still taken.
    if (zone && (zone->gliderZoneEnabled || zone->startRecovery)) continue;
    if (other == box || o.CompareTag("Ship")) continue;
    if (o.CompareTag("Hazard")) {
      const Hazard* marker = o.GetComponent<Hazard>();
      if (marker && marker->type == Hazard::HazardTypes::Missile) {
        TakeMissile(o);
        continue;
      }
    }
    if (o.CompareTag("GliderBooster")) {
      TakeBooster(o);
      continue;
    }
    if (other->IsActiveAndEnabled()) PushOut(*other);
  }
}

void Ship::CollectGold(engine::GameObject& gold) {
  EventManager::OnGoldCollected.Raise();
  const engine::Vector3 here = GetTransform().Position();
  if (ParticleManager::Instance) Show(ParticleManager::Instance->GetGoldParticle(), here);
  if (ParticleFXManager::Instance) Show(ParticleFXManager::Instance->GetGoldFx(), gold.GetTransform().Position());
  gold.SetActive(false);
}

void Ship::TakeMissile(engine::GameObject& missile) {
  EventManager::IsMissileHit();
  if (ParticleFXManager::Instance) Show(ParticleFXManager::Instance->GetExplosion(), GetTransform().Position());
  missile.SetActive(false);
  isHitGround = true;
  StartSequence(DisableAfterTime(&missile.Root()));
}

void Ship::TakeBooster(engine::GameObject& booster) {
  EventManager::IsPowerUpHit();
  EventManager::OnBoosterTaken.Raise();
  const engine::Vector3 here = GetTransform().Position();
  if (ParticleManager::Instance) Show(ParticleManager::Instance->GetGoldParticle(), here);
  if (ShockWavePoolKing* waves = ShockWavePoolKing::Instance.Get()) {
    Show(waves->GetGliderBoostFX(), here);
    Show(waves->GetGliderFX(), here);
  }
  Vibrate().Vibrates(kVibrationMilliseconds);
  if (GliderZoneManager* zone = GliderZoneManager::Instance.Get()) {
    StartSequence(WaitForGlider(kStallOnBooster));
    zone->gliderZoneEnabled = true;
  }
  booster.SetActive(false);
}

void Ship::PushOut(engine::Collider2D& other) {
  game::PushOut::Apply(GetGameObject(), *boxCollider.Get(), other);
  engine::GameObject& o = other.GetGameObject();
  if (o.CompareTag("Hazard")) {
    isHitGround = true;
    // The hazard itself stays on; it vanishes later only if this hit never becomes a crash.
    StartSequence(DisableAfterTime(&o.Root()));
  }
}

void Ship::Crash() {
  const engine::Vector3 here = GetTransform().Position();
  if (ParticleManager::Instance) Show(ParticleManager::Instance->GetParticle(), here);
  if (DestroyManager* destroyed = DestroyManager::Instance.Get()) {
    destroyed->isDestroyed = true;
    Vibrate().Vibrates(kVibrationMilliseconds);
  }
  // The sound, and the account's save: the gold of the run is kept even if the run ends here.
  EventManager::OnCrashed.Raise();
  GetGameObject().SetActive(false);
}

void Ship::Recover(GliderZoneManager& zone, float dt) {
  timerToRecover -= dt;
  engine::ShapeRenderer* look = shipRenderer.Get();
  if (look) look->color.a = std::fabs(std::sin(static_cast<float>(engine::Time::GameTime())));
  if (timerToRecover < 0) {
    // The recovery ends even for a craft drawn without a shape; only the blink needs one.
    zone.startRecovery = false;
    timerToRecover = recoveryTime;
    if (look) look->color.a = 1;
  }
}

void Ship::CoastToFinish(float dt) {
  velocity.y = engine::Mathf::MoveTowards(velocity.y, 0, timeToMove * dt);
  GetTransform().Translate(velocity * dt);
  if (engine::ShapeRenderer* look = shipRenderer.Get(); look && look->color.a < 1) look->color.a = 1;
}

engine::Sequence Ship::DisableAfterTime(engine::ObjectRef go) {
  co_await engine::WaitForSeconds(kHazardLingers);
  if (engine::GameObject* o = go.Get()) o->SetActive(false);
}

engine::Sequence Ship::WaitForGlider(float sec) {
  saveVelocity = velocity;
  velocity = {};
  co_await engine::WaitForSeconds(sec);
  velocity = saveVelocity;
}

void Ship::Describe(nlohmann::json& out) const {
  out = {{"position", engine::StateDump::Position(GetGameObject())},
         {"velocity", engine::StateDump::Vector(velocity)},
         {"speed", speed},
         {"isHandDown", isHandDown},
         {"isHitGround", isHitGround},
         {"distanceTraveled", distanceTraveled},
         {"respawn", respawn},
         {"timeToRespawn", timeToRespawn},
         {"active", GetGameObject().ActiveSelf()},
         {"alpha", shipRenderer ? shipRenderer.Get()->color.a : 1.0f}};
}

}  // namespace game
