#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/audio/AudioSource.h"
#include "game/craft/CameraFollow.h"
#include "game/craft/GliderZoneManager.h"
#include "game/craft/Ship.h"
#include "game/craft/ShipDistanceTracker.h"
#include "game/craft/ShipRotation.h"
#include "game/craft/Vibrate.h"
#include "engine/device/VibrationDevice.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"
#include "game/world/Hazard.h"
#include "game/world/ParticleFXManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ShockWavePoolKing.h"
#include "support/TestEngine.h"

namespace craft_test {

// Records what the game asks of the vibration motor, in place of the gamepad.
class FakeVibrator : public engine::VibrationDevice {
 public:
  // UseDevice hands back the device it replaces, and the destructor restores it, so nested fakes
  // must end in reverse order. The call list is declared before previous_ and therefore exists by
  // the time this object is installed.
  FakeVibrator() : previous_(game::Vibrate::UseDevice(this)) {}
  ~FakeVibrator() override { game::Vibrate::UseDevice(previous_); }

  void Vibrate() override { calls.push_back("vibrate"); }
  void Vibrate(std::int64_t ms) override { calls.push_back("vibrate " + std::to_string(ms)); }
  void Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) override {
    // A pattern of 0 and 18 with repeat -1 is recorded as "pattern 0 18 repeat -1", so one string
    // comparison covers the timings and the repeat.
    std::string s = "pattern";
    for (std::int64_t p : pattern) s += " " + std::to_string(p);
    calls.push_back(s + " repeat " + std::to_string(repeat));
  }
  void Cancel() override { calls.push_back("cancel"); }

  std::vector<std::string> calls;

 private:
  engine::VibrationDevice* previous_;
};

// The craft's box is 0.5 wide at (0, -1.5); a 0.5 box at x 0.3 overlaps its right side by 0.2.
constexpr engine::Vector2 kOverlappingRight{0.3f, -1.5f};
constexpr engine::Vector2 kOnTheCraft{0, -1.5f};
constexpr engine::Vector2 kSmall{0.2f, 0.2f};

struct CraftOptions {
  float moveSpeed = 5;
  float strafeSpeed = 10;
  float timeToMove = 10;
  float fixedDeltaTime = 0.02f;
  bool zoneManager = true;
  bool renderer = true;
  engine::Vector2 boxSize{0.5f, 0.5f};
  // Objects of a floor above the craft that a test adds to the screen, made before the craft.
  std::function<void(engine::World&, std::vector<engine::GameObject*>& roots)> above;
};

// A game screen reduced to what the craft talks to on its own floor and below, built in code: the
// session flags, the level progression, the gold account, the glider zone, the effect pools, what
// `CraftOptions::above` adds, the craft (box, own sound source, distance tracker, a banking visual)
// at (0, -1.5) and the main camera at the origin, in that order. Each frame is exactly one
// physics step long, so a Step() is one physics step followed by one display frame.
class CraftWorld {
 public:
  explicit CraftWorld(CraftOptions options = {}) : options_(options), engine_(Library(), Settings(options)) {
    engine::World& w = engine_.World();
    w.BeginBuild();
    std::vector<engine::GameObject*> roots;

    engine::GameObject* sessionObject = w.CreateObject("Session");
    session = sessionObject->AddComponent<game::GameManager>();
    destroyed = sessionObject->AddComponent<game::DestroyManager>();
    roots.push_back(sessionObject);

    engine::GameObject* progress = w.CreateObject("Progress");
    level = progress->AddComponent<game::LevelManager>();
    coins = progress->AddComponent<game::CoinAccountsManager>();
    roots.push_back(progress);

    if (options.zoneManager) {
      engine::GameObject* z = w.CreateObject("GliderZone");
      zone = z->AddComponent<game::GliderZoneManager>();
      zone->coolDownTime = 5;
      roots.push_back(z);
    }

    engine::GameObject* pools = w.CreateObject("Pools");
    const engine::Template* burst = engine_->Library().FindTemplate("Burst");
    particles = pools->AddComponent<game::ParticleManager>();
    particles->particle = particles->goldParticle = burst;
    particles->particleCount = particles->goldParticleCount = 2;
    effects = pools->AddComponent<game::ParticleFXManager>();
    effects->goldCollected = effects->missileExplosionParticle = burst;
    effects->amountToSpawn = 2;
    waves = pools->AddComponent<game::ShockWavePoolKing>();
    waves->shockwave = waves->gliderBoostFX = waves->gliderFX = burst;
    waves->amountToSpawn = 2;
    roots.push_back(pools);

    if (options.above) options.above(w, roots);

    craft = w.CreateObject("Glider");
    craft->SetTag("Ship");
    craft->GetTransform().SetPosition({0, -1.5f, 0});
    ship = craft->AddComponent<game::Ship>();
    ship->moveSpeed = options.moveSpeed;
    ship->strafeSpeed = options.strafeSpeed;
    ship->timeToMove = options.timeToMove;
    box = craft->AddComponent<engine::BoxCollider2D>();
    box->size = options.boxSize;
    shipAudio = craft->AddComponent<engine::AudioSource>();
    tracker = craft->AddComponent<game::ShipDistanceTracker>();
    visual = w.CreateObject("Visual", craft);
    visual->SetTag("Ship");
    if (options.renderer) look = visual->AddComponent<engine::ShapeRenderer>();
    rotation = visual->AddComponent<game::ShipRotation>();
    roots.push_back(craft);

    cameraObject = w.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    follow = cameraObject->AddComponent<game::CameraFollow>();
    roots.push_back(cameraObject);

    w.EndBuild(roots);
    Step();  // first frames: the craft takes its parts, the camera its craft, the pools their copies
  }

  engine::Engine& Engine() { return *engine_; }
  engine::World& World() { return engine_.World(); }
  const std::filesystem::path& DataPath() const { return engine_.DataPath(); }

  // Only sets the flag; nothing happens until the next step. Tests of the idle state simply leave
  // it out.
  void Start() { session->hasGameStarted = true; }

  // The frame time equals the physics step, so neither a skipped nor a doubled physics step can
  // blur the counts. The physics runs before the frame handles the events, so a press first
  // affects motion in the following step.
  void Step(const std::vector<engine::InputEvent>& events = {}) { engine_->RunFrame(options_.fixedDeltaTime, events); }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }

  // The screen point over world x (and y, for the banking) through the main camera.
  engine::Vector2 ScreenAt(float worldX, float worldY = 0) const { return camera->WorldToScreenPoint({worldX, worldY, 0}); }
  // Takes up a step of its own: Down(0) followed by Steps(29) advances the world by 30 steps. The
  // point is computed with the camera's present position, so it stays right after the camera has
  // climbed.
  void Down(float worldX) { Step({{engine::InputEvent::Kind::PointerDown, ScreenAt(worldX)}}); }
  void Move(float worldX) { Step({{engine::InputEvent::Kind::PointerMove, ScreenAt(worldX)}}); }
  // Released where the pointer last was, so letting go does not add a sideways move.
  void Up() { Step({{engine::InputEvent::Kind::PointerUp, input().pointerPosition}}); }

  // A switched-on object with a box collider, tag and, for a "Hazard", the marker of its kind.
  engine::GameObject* Solid(const std::string& name, const std::string& tag, engine::Vector2 at,
                            engine::Vector2 size = {0.5f, 0.5f},
                            std::optional<game::Hazard::HazardTypes> kind = std::nullopt,
                            engine::GameObject* parent = nullptr) {
    // The object is complete when this returns and takes part in the next step. Tests add it
    // between steps, and the order of the calls is the order of creation. The world owns it; the
    // returned pointer stays usable after the object is switched off.
    engine::World& w = engine_.World();
    w.BeginBuild();
    engine::GameObject* o = w.CreateObject(name, parent);
    o->SetTag(tag);
    o->GetTransform().SetPosition({at.x, at.y, 0});
    o->AddComponent<engine::BoxCollider2D>()->size = size;
    if (kind) o->AddComponent<game::Hazard>()->type = *kind;
    w.EndBuild({o});
    return o;
  }
  // An empty object without a box, meant as a parent for Solid(), so that a test can tell whether
  // a part or its whole rig was switched off.
  engine::GameObject* Rig(const std::string& name) { return engine_.World().CreateObject(name); }

  // Returned by value, so a test can keep a position and compare it after further steps.
  engine::Vector3 CraftPosition() const { return craft->GetTransform().Position(); }
  engine::Vector3 CameraPosition() const { return cameraObject->GetTransform().Position(); }
  // The effect copies of the shared template that are switched on.
  int ActiveEffects() {
    // Looks at root objects only, so a copy hung under another object would not be counted.
    int n = 0;
    for (engine::GameObject* root : engine_.World().Roots())
      if (root->Name() == "Burst" && root->ActiveSelf()) ++n;
    return n;
  }

  game::GameManager* session = nullptr;
  game::DestroyManager* destroyed = nullptr;
  game::LevelManager* level = nullptr;
  game::CoinAccountsManager* coins = nullptr;
  game::GliderZoneManager* zone = nullptr;
  game::ParticleManager* particles = nullptr;
  game::ParticleFXManager* effects = nullptr;
  game::ShockWavePoolKing* waves = nullptr;
  engine::GameObject* craft = nullptr;
  game::Ship* ship = nullptr;
  engine::BoxCollider2D* box = nullptr;
  engine::AudioSource* shipAudio = nullptr;
  game::ShipDistanceTracker* tracker = nullptr;
  engine::GameObject* visual = nullptr;
  engine::ShapeRenderer* look = nullptr;
  game::ShipRotation* rotation = nullptr;
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  game::CameraFollow* follow = nullptr;

 private:
  // Static, because it runs while engine_ is being constructed, before the rest of the world
  // exists. The template carries a name and no components, as the tests only count copies.
  static engine::DataLibrary Library() {
    engine::DataLibrary library;
    library.AddTemplate("Burst", {{"name", "Burst"}});
    return library;
  }
  static engine::EngineSettings Settings(const CraftOptions& o) {
    engine::EngineSettings s;
    s.fixedDeltaTime = o.fixedDeltaTime;
    return s;
  }
  engine::InputState& input() { return engine_->GetInput(); }

  // Kept for Step(), which needs the same step length the engine was set up with.
  CraftOptions options_;
  testing_support::TestEngine engine_;
};

}  // namespace craft_test
