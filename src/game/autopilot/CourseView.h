#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "game/autopilot/FlightPlanner.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

// What a player sees of the course: the drawn shapes of the dangerous objects inside the view
// (tagged "Hazard", and the solid ledges, which shove), each with the speed its points were seen to
// move at over the last few looks, and the gold pieces in view.
class CourseView {
 public:
  // `viewMin` and `viewMax` are the corners of the visible part of the world; `time` the game clock.
  void Look(engine::World& world, engine::Vector2 viewMin, engine::Vector2 viewMax, double time);

  const std::vector<FlightPlanner::Shape>& Hazards() const { return hazards_; }
  const std::vector<engine::Vector2>& Gold() const { return gold_; }

 private:
  // The latest few outlines of one shape, from consecutive looks, oldest first. Speeds are taken
  // over all of them: a shape moved by the physics steps moves in some frames and not in others.
  struct Seen {
    struct Snapshot {
      double time = 0;
      std::vector<engine::Vector2> points;
    };
    std::vector<Snapshot> history;
    long long look = 0;
  };
  static constexpr std::size_t kHistory = 4;
  std::vector<FlightPlanner::Shape> hazards_;
  std::vector<engine::Vector2> gold_;
  // By the object's serial number, which no later object takes, not even after a screen load.
  std::unordered_map<std::uint64_t, Seen> previous_;
  long long look_ = 0;
};

}  // namespace game
