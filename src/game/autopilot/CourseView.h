#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "game/autopilot/FlightPlanner.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// What a player sees of the course: the drawn shapes of the dangerous objects inside the view
// (tagged "Hazard", and the solid ledges, which shove), each with the speed its points were seen to
// move at over the last few looks, and the gold pieces in view. Looking again reuses the storage of
// the look before, so that a look every frame allocates nothing once the course has been seen.
class CourseView {
 public:
  // `viewMin` and `viewMax` are the corners of the visible part of the world; `time` the game clock.
  void Look(engine::World& world, engine::Vector2 viewMin, engine::Vector2 viewMax, double time);

  // Valid until the next look.
  std::span<const FlightPlanner::Shape> Hazards() const { return {hazards_.data(), hazardCount_}; }
  std::span<const engine::Vector2> Gold() const { return gold_; }
  // The lowest y of the dangers new to a plan at the latest look: those the look before did not show
  // (come into view, or pooled copies placed anew) and those whose motion this look read for the
  // first time; +infinity when there were none.
  float NewDangerFrom() const { return newFrom_; }

 private:
  // The latest few outlines of one shape, from consecutive looks, in a ring. Speeds are taken over
  // all of them: a shape moved by the physics steps moves in some frames and not in others.
  static constexpr std::size_t kHistory = 3;
  struct Seen {
    struct Snapshot {
      double time = 0;
      std::vector<engine::Vector2> points;
    };
    std::array<Snapshot, kHistory> ring;
    std::size_t newest = 0, count = 0;
    std::uint64_t serial = 0;  // the object's, which no later object takes, not even after a screen load
    long long look = 0;        // the latest look that saw it
  };
  // The record of the object with this serial number, a fresh one (in a place no longer in use) if
  // there is none.
  Seen& Record(std::uint64_t serial);
  void See(const engine::GameObject& o, engine::Vector2 viewMin, engine::Vector2 viewMax, double time);

  std::vector<FlightPlanner::Shape> hazards_;  // the first hazardCount_ are this look's
  std::size_t hazardCount_ = 0;
  std::vector<engine::Vector2> gold_;
  float newFrom_ = 0;
  // What was seen of each danger at the latest looks; a handful, so they are searched in turn.
  std::vector<Seen> seen_;
  long long look_ = 0;
  std::vector<engine::GameObject*> stack_;
};

}  // namespace game
