#pragma once

#include <cstdint>

#include "engine/runtime/Pilot.h"
#include "game/autopilot/CourseView.h"
#include "game/autopilot/FlightPlanner.h"

namespace game {

// The built-in player of --autoplay. It starts the run from the start area, then keeps a finger on
// the screen and moves it, frame by frame, to where its plan wants the craft, looking and rethinking
// at a player's pace: it sees the course only as drawn inside the view, collects gold where that is
// safe, and never takes the continue.
// It is done a moment after the run is decided (the level complete, or a crash, since it never
// continues), so the last dump shows how the run ended; in a window it flies the next run too.
class Autopilot : public engine::Pilot {
 public:
  void BeforeFrame(engine::Engine& engine, std::vector<engine::InputEvent>& events) override;
  bool Done() const override { return done_; }

 private:
  enum class Phase { BeforeStart, Starting, Flying, Over };
  void Fly(engine::Engine& engine, std::vector<engine::InputEvent>& events);
  // The latest look showed a danger new to the plan, close enough to matter to it.
  bool NewDangerAhead(const FlightPlanner::Situation& s) const;

  Phase phase_ = Phase::BeforeStart;
  engine::Vector2 tapAt_{};
  long long frames_ = 0;
  long long overAt_ = 0;
  std::uint64_t run_ = 0;  // the serial number of the session's object of the run being flown
  bool done_ = false;
  CourseView view_;
  FlightPlanner planner_;
  bool planned_ = false;  // the planner holds a plan for this run
  double plannedAt_ = 0;  // the game time it was made
  int framesSinceLook_ = 0;
  int looksSincePlan_ = 0;
  bool shielded_ = false;  // the glider zone's shield was up when it was made
};

}  // namespace game
