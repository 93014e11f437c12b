#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// Plans the craft's sideways course through what lies ahead. Time ahead is cut into short steps and
// the course into narrow lanes; a lane is blocked at a step when the craft's box there (grown by a
// margin that widens with time, since what is seen moving may turn) would touch a shape. The plan is
// the cheapest way through the steps: crashing later is always better than crashing sooner, and among
// safe ways it keeps clear of shapes, picks up gold, moves little and stays near the middle.
class FlightPlanner {
 public:
  // A convex outline seen now, with each point's velocity as last seen.
  struct Shape {
    std::vector<engine::Vector2> points;
    std::vector<engine::Vector2> velocity;  // empty: standing still
  };

  struct Situation {
    engine::Vector2 craft{};  // the craft's centre now
    engine::Vector2 halfSize{0.21f, 0.25f};
    float climbSpeed = 5;                   // units per second upwards
    float laneMin = -2.6f, laneMax = 2.6f;  // where the craft's centre may go
    // The craft closes this share of its gap to the finger in one planning step, and the finger
    // stays between these two x: together they bound how far the craft can move sideways in a step.
    float followShare = 0.35f;
    float fingerMin = -2.8f, fingerMax = 2.8f;
    // Seen by the caller, which keeps them for as long as the situation is used.
    std::span<const Shape> hazards;
    std::span<const engine::Vector2> gold;
  };

  struct Tuning {
    float step = 0.05f;  // seconds per planning step
    int steps = 24;      // how far ahead the plan looks
    float laneWidth = 0.05f;
    float reach = 0.5f;          // the furthest sideways move per step, however far the finger
    float reachUse = 0.8f;       // the share of the craft's possible move that plans may count on, <= 1
    float margin = 0.05f;        // kept from every shape at once ...
    float marginGrowth = 0.12f;  // ... and this much more per second ahead
    float comfort = 0.3f;        // clearance below which a lane costs more ...
    float closeCost = 4;         // ... up to this much per step
    float warning = 0.5f;        // seconds before a lane closes from which staying in it costs more ...
    float closingCost = 3;       // ... up to this much per step
    float centreCost = 0.02f;    // per step and square unit away from the middle, which keeps ways open
    float moveCost = 0.15f;      // per unit moved sideways
    float goldReward = 1.5f;     // per step in which the craft would touch a gold piece
  };

  struct Plan {
    bool safe = false;     // a way through the whole look-ahead was found
    std::vector<float> x;  // the craft's planned x at each step, from now
  };

  FlightPlanner() = default;
  explicit FlightPlanner(Tuning tuning) : tuning_(tuning) {}

  // A new plan from the situation; it is the planner's, and stays valid until the next.
  const Plan& Make(const Situation& s);
  // Seconds between the planned places, and how far ahead a plan looks.
  float Step() const { return tuning_.step; }
  float Horizon() const { return tuning_.step * static_cast<float>(tuning_.steps); }
  // Where the current plan puts the craft `t` seconds after it was made, between its planned places;
  // its last place from its end on.
  float PlannedX(float t) const;
  // Whether following the current plan, made `elapsed` seconds ago, keeps the craft clear of the
  // shapes of `s` over the next `ahead` seconds, by the margins a plan made now would keep. A plan
  // is followed between looks at a player's pace, and given up at once when this fails.
  bool Holds(const Situation& s, float elapsed, float ahead);

 private:
  void Block(const Situation& s);
  // For every lane open at step k + 1, its open run there (openFrom_, openTo_) and the best move
  // into that run from the left and from the right within a step's reach (bestLeft_, bestRight_).
  void BestOpenMoves(int k, const float* nextValue);
  Tuning tuning_;
  Plan plan_;
  int lanes_ = 0;
  std::vector<unsigned char> blocked_;       // [step][lane]
  std::vector<int> soon_;                    // [step][lane], steps until the lane is blocked
  std::vector<float> clearance_;             // [step][lane], units to the nearest blocked lane
  std::vector<float> value_;                 // cost to go from [step][lane]
  std::vector<int> next_;                    // the lane taken next from [step][lane]
  std::vector<int> reachLeft_, reachRight_;  // lanes reachable in one step from each lane
  std::vector<float> moveCost_;              // [lanes moved]
  std::vector<int> openFrom_, openTo_;       // [lane], the open run around it at the next step
  std::vector<int> bestLeft_, bestRight_;    // [lane], see BestOpenMoves
  std::vector<int> queue_;                   // lanes, BestOpenMoves' sliding window ...
  std::vector<float> keys_;                  // ... and its keys by lane
  std::vector<float> laneCost_;              // [step][lane], what being there costs
  std::vector<engine::Vector2> moved_;       // a shape's outline where it will be
};

}  // namespace game
