#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Widget.h"
#include "game/craft/GliderZoneManager.h"
#include "game/craft/Ship.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"
#include "game/session/TapToStart.h"

namespace game {
namespace {

// Frames to stay after the run is over, so that the end panels have come up.
constexpr long long kLinger = 45;
// A player's pace: a look at the course every twentieth of a second, and the plan rethought every
// 0.4 s unless a look calls for it sooner.
constexpr int kLookFrames = 3;
constexpr int kLooksPerPlan = 8;
// The craft this far from its planned place (a ledge pushed it) needs a new plan.
constexpr float kOffPlan = 0.15f;
// How far ahead, in seconds, a followed plan is checked against what each look sees.
constexpr float kCheckAhead = 0.6f;
// A pilot that never gets to fly (no game screen, no start area) gives up after ten minutes.
constexpr long long kGiveUp = 60LL * 60 * 10;

const engine::Widget* StartArea(engine::World& world) {
  std::vector<engine::GameObject*> stack(world.Roots().begin(), world.Roots().end());
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (!o->ActiveInHierarchy()) continue;
    if (o->GetComponent<TapToStart>())
      if (const auto* w = o->GetComponent<engine::Widget>()) return w;
    for (engine::GameObject* child : o->Children()) stack.push_back(child);
  }
  return nullptr;
}

}  // namespace

bool Autopilot::NewDangerAhead(const FlightPlanner::Situation& s) const {
  // What comes into view beyond where the plan looks changes nothing yet.
  const float reach = s.craft.y + s.halfSize.y + s.climbSpeed * planner_.Horizon() + 1;
  return view_.NewDangerFrom() < reach;
}

void Autopilot::BeforeFrame(engine::Engine& engine, std::vector<engine::InputEvent>& events) {
  ++frames_;
  const GameManager* session = GameManager::Instance.Get();
  // In a window the game goes on after a decided run: the next run (a new load of the game screen)
  // is flown afresh.
  const std::uint64_t run = session ? session->GetGameObject().Id().serial : 0;
  if (done_ && run != 0 && run != run_) {
    done_ = false;
    phase_ = Phase::BeforeStart;
    view_ = CourseView();
    planned_ = false;
  }
  if (done_) return;
  if (phase_ == Phase::BeforeStart) run_ = run;
  switch (phase_) {
    case Phase::BeforeStart:
      if (frames_ > kGiveUp) done_ = true;
      if (!session) break;
      // A run started some other way (a script's tap) is flown from here on.
      if (session->hasGameStarted) {
        phase_ = Phase::Flying;
        break;
      }
      if (const engine::Widget* area = StartArea(engine.GetWorld())) {
        tapAt_ = area->Centre();
        events.push_back({engine::InputEvent::Kind::PointerDown, tapAt_});
        phase_ = Phase::Starting;
      }
      break;
    case Phase::Starting:
      events.push_back({engine::InputEvent::Kind::PointerUp, tapAt_});
      phase_ = Phase::Flying;
      break;
    case Phase::Flying:
      Fly(engine, events);
      break;
    case Phase::Over:
      if (frames_ - overAt_ >= kLinger) done_ = true;
      break;
  }
}

void Autopilot::Fly(engine::Engine& engine, std::vector<engine::InputEvent>& events) {
  const GameManager* session = GameManager::Instance.Get();
  const LevelManager* level = LevelManager::Instance.Get();
  const DestroyManager* destroyed = DestroyManager::Instance.Get();
  const bool over = !session || session->isGameOver || (level && level->isLevelComplete);
  const bool crashed = destroyed && destroyed->isDestroyed;
  Ship* ship = Ship::Instance.Get();
  const engine::Camera* camera = engine::Camera::Main();
  if (over || crashed || !ship || !camera) {
    // No continue: the finger comes off and the pilot waits for the run to end.
    if (engine.GetInput().pointerHeld)
      events.push_back({engine::InputEvent::Kind::PointerUp, engine.GetInput().pointerPosition});
    // The pilot never takes the continue, so a crash decides the run.
    if (over || crashed) {
      phase_ = Phase::Over;
      overAt_ = frames_;
    }
    return;
  }

  const engine::Vector3 camPos = camera->GetTransform().Position();
  const engine::Vector2 half = camera->HalfExtents();
  const engine::Vector2 viewMin{camPos.x - half.x, camPos.y - half.y};
  const engine::Vector2 viewMax{camPos.x + half.x, camPos.y + half.y};
  // A player looks and rethinks at a human pace: the course is looked at every few frames, the plan
  // made afresh every few looks, and at once when a look shows something new, when the shield comes
  // or goes, when the craft has been pushed off the plan, or when what is seen now would meet the
  // craft on the planned way soon. Between looks the current plan is followed.
  const bool look = !planned_ || ++framesSinceLook_ >= kLookFrames;
  if (look) {
    view_.Look(engine.GetWorld(), viewMin, viewMax, engine::Time::GameTime());
    framesSinceLook_ = 0;
  }

  FlightPlanner::Situation s;
  const engine::Vector3 p = ship->GetTransform().Position();
  s.craft = {p.x, p.y};
  if (const engine::BoxCollider2D* box = ship->boxCollider.Get()) s.halfSize = box->size.Get() / 2;
  s.climbSpeed = std::max(ship->velocity.y, 0.0f);
  s.laneMin = viewMin.x + s.halfSize.x + 0.02f;
  s.laneMax = viewMax.x - s.halfSize.x - 0.02f;
  s.fingerMin = viewMin.x + 0.01f;
  s.fingerMax = viewMax.x - 0.01f;
  const float physicsStep = engine.Settings().fixedDeltaTime;
  const float share = std::clamp(ship->strafeSpeed * physicsStep, 0.0f, 1.0f);
  s.followShare = 1 - std::pow(1 - share, planner_.Step() / physicsStep);
  // Inside the glider zone the craft glows and nothing can hurt it; only the gold matters then.
  const GliderZoneManager* zone = GliderZoneManager::Instance.Get();
  const bool shielded = zone && zone->gliderZoneEnabled;
  if (!shielded) s.hazards = view_.Hazards();
  s.gold = view_.Gold();

  const double now = engine::Time::GameTime();
  float elapsed = static_cast<float>(now - plannedAt_);
  const bool replan =
      look && (!planned_ || ++looksSincePlan_ >= kLooksPerPlan || NewDangerAhead(s) || shielded != shielded_ ||
               std::fabs(planner_.PlannedX(elapsed) - p.x) > kOffPlan || !planner_.Holds(s, elapsed, kCheckAhead));
  if (replan) {
    planner_.Make(s);
    planned_ = true;
    plannedAt_ = now;
    looksSincePlan_ = 0;
    shielded_ = shielded;
    elapsed = 0;
  }

  // The craft follows the finger by a fixed share of the gap each physics step; aim the finger so
  // that the craft is where the plan wants it one planning step from now.
  const float want = planner_.PlannedX(elapsed + planner_.Step());
  float finger = s.followShare > 0 ? p.x + (want - p.x) / s.followShare : want;
  finger = std::clamp(finger, s.fingerMin, s.fingerMax);

  engine::Vector2 screen = camera->WorldToScreenPoint({finger, camPos.y, 0});
  screen.y = engine.Settings().screenSize.y * 0.75f;
  // A finger lifted by something else (a script's tap, a real touch) goes down again.
  const bool held = engine.GetInput().pointerHeld;
  events.push_back({held ? engine::InputEvent::Kind::PointerMove : engine::InputEvent::Kind::PointerDown, screen});
}

}  // namespace game
