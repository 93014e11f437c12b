#include "game/autopilot/FlightPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr float kCrash = 1e6f;  // the cost of a crash one step before the end of the look-ahead
// Gold counts as taken within this distance of the craft's box: a little under half the 0.4 of a gold
// piece, so that a planned pass really touches it.
constexpr float kGoldReach = 0.15f;

// The x extent of a convex outline within the band lo <= y <= hi; false when it misses the band.
bool ExtentInBand(const std::vector<engine::Vector2>& p, float lo, float hi, float& minX, float& maxX) {
  minX = std::numeric_limits<float>::max();
  maxX = std::numeric_limits<float>::lowest();
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    const engine::Vector2 a = p[i], b = p[(i + 1) % n];
    if (a.y >= lo && a.y <= hi) {
      minX = std::min(minX, a.x);
      maxX = std::max(maxX, a.x);
    }
    for (float line : {lo, hi}) {
      if ((a.y < line) != (b.y < line)) {
        const float x = a.x + (b.x - a.x) * (line - a.y) / (b.y - a.y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    }
  }
  return minX <= maxX;
}

}  // namespace

void FlightPlanner::Block(const Situation& s) {
  const int steps = tuning_.steps;
  blocked_.assign(static_cast<std::size_t>((steps + 1) * lanes_), 0);
  std::vector<engine::Vector2> moved;
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) * tuning_.step;
    const float grow = tuning_.margin + tuning_.marginGrowth * t;
    const float y = s.craft.y + s.climbSpeed * t;
    const float lo = y - s.halfSize.y - grow, hi = y + s.halfSize.y + grow;
    const float half = s.halfSize.x + grow;
    unsigned char* row = &blocked_[static_cast<std::size_t>(k * lanes_)];
    for (const Shape& shape : s.hazards) {
      moved = shape.points;
      if (shape.velocity.size() == moved.size())
        for (std::size_t i = 0; i < moved.size(); ++i) moved[i] += shape.velocity[i] * t;
      float minX = 0, maxX = 0;
      if (!ExtentInBand(moved, lo, hi, minX, maxX)) continue;
      // Lanes whose box reaches into [minX, maxX].
      const int first = std::max(0, static_cast<int>(std::ceil((minX - half - s.laneMin) / tuning_.laneWidth)));
      const int last =
          std::min(lanes_ - 1, static_cast<int>(std::floor((maxX + half - s.laneMin) / tuning_.laneWidth)));
      for (int c = first; c <= last; ++c) row[c] = 1;
    }
  }
  blockedBefore_.assign(static_cast<std::size_t>((steps + 1) * (lanes_ + 1)), 0);
  clearance_.assign(static_cast<std::size_t>((steps + 1) * lanes_), 0);
  for (int k = 0; k <= steps; ++k) {
    const unsigned char* row = &blocked_[static_cast<std::size_t>(k * lanes_)];
    int* before = &blockedBefore_[static_cast<std::size_t>(k * (lanes_ + 1))];
    float* clear = &clearance_[static_cast<std::size_t>(k * lanes_)];
    for (int c = 0; c < lanes_; ++c) before[c + 1] = before[c] + row[c];
    // Two sweeps give each lane its distance to the nearest blocked lane.
    float d = 1e3f;
    for (int c = 0; c < lanes_; ++c) clear[c] = d = row[c] ? 0 : d + tuning_.laneWidth;
    d = 1e3f;
    for (int c = lanes_ - 1; c >= 0; --c) clear[c] = std::min(clear[c], d = row[c] ? 0 : d + tuning_.laneWidth);
  }
}

FlightPlanner::Plan FlightPlanner::Make(const Situation& s) {
  const int steps = tuning_.steps;
  lanes_ = std::max(1, static_cast<int>(std::floor((s.laneMax - s.laneMin) / tuning_.laneWidth)) + 1);
  Block(s);
  const auto laneX = [&](int c) { return s.laneMin + static_cast<float>(c) * tuning_.laneWidth; };
  const auto at = [&](int k, int c) { return static_cast<std::size_t>(k * lanes_ + c); };

  // Steps from each step until its lane is blocked: a lane about to close is left early, not at the
  // last moment, which a plan made afresh every frame would otherwise put off again and again.
  soon_.assign(static_cast<std::size_t>((steps + 1) * lanes_), 0);
  for (int c = 0; c < lanes_; ++c) {
    int free = steps + 1;
    for (int k = steps; k >= 0; --k) {
      free = blocked_[at(k, c)] ? 0 : free + 1;
      soon_[at(k, c)] = free;
    }
  }
  const int warning = std::max(1, static_cast<int>(tuning_.warning / tuning_.step));

  // What a lane is worth at a step: closeness to shapes, a lane about to close and the distance from
  // the middle cost, gold pays.
  const auto laneCost = [&](int k, int c) {
    const float x = laneX(c);
    float cost = tuning_.centreCost * x * x;
    const float clear = clearance_[at(k, c)];
    if (clear < tuning_.comfort) {
      const float q = (tuning_.comfort - clear) / tuning_.comfort;
      cost += tuning_.closeCost * q * q;
    }
    if (const int free = soon_[at(k, c)]; free < warning) {
      const float q = static_cast<float>(warning - free) / static_cast<float>(warning);
      cost += tuning_.closingCost * q * q;
    }
    const float y = s.craft.y + s.climbSpeed * static_cast<float>(k) * tuning_.step;
    for (const engine::Vector2 g : s.gold)
      if (std::fabs(g.x - x) < s.halfSize.x + kGoldReach && std::fabs(g.y - y) < s.halfSize.y + kGoldReach)
        cost -= tuning_.goldReward;
    return cost;
  };

  // Lanes reachable in one step from each lane, to the left and to the right.
  reachLeft_.assign(static_cast<std::size_t>(lanes_), 1);
  reachRight_.assign(static_cast<std::size_t>(lanes_), 1);
  for (int c = 0; c < lanes_; ++c) {
    const float x = laneX(c);
    const float left = std::min(tuning_.reach, std::max(0.0f, x - s.fingerMin) * s.followShare * tuning_.reachUse);
    const float right = std::min(tuning_.reach, std::max(0.0f, s.fingerMax - x) * s.followShare * tuning_.reachUse);
    reachLeft_[static_cast<std::size_t>(c)] = std::max(1, static_cast<int>(left / tuning_.laneWidth));
    reachRight_[static_cast<std::size_t>(c)] = std::max(1, static_cast<int>(right / tuning_.laneWidth));
  }
  value_.assign(static_cast<std::size_t>((steps + 1) * lanes_), 0);
  next_.assign(static_cast<std::size_t>((steps + 1) * lanes_), -1);
  // The cost of moving d lanes sideways, for every d a step can take.
  moveCost_.resize(static_cast<std::size_t>(lanes_));
  for (int d = 0; d < lanes_; ++d)
    moveCost_[static_cast<std::size_t>(d)] = tuning_.moveCost * static_cast<float>(d) * tuning_.laneWidth;
  openFrom_.resize(static_cast<std::size_t>(lanes_));
  openTo_.resize(static_cast<std::size_t>(lanes_));
  for (int c = 0; c < lanes_; ++c) value_[at(steps, c)] = blocked_[at(steps, c)] ? kCrash : laneCost(steps, c);
  for (int k = steps - 1; k >= 0; --k) {
    const int* before = &blockedBefore_[static_cast<std::size_t>((k + 1) * (lanes_ + 1))];
    const unsigned char* nextBlocked = &blocked_[at(k + 1, 0)];
    const float* nextValue = &value_[at(k + 1, 0)];
    // The run of open lanes of the next step around each lane: the moves that sweep no blocked lane.
    for (int c = 0, run = 0; c < lanes_; ++c) {
      if (nextBlocked[c]) run = c + 1;
      openFrom_[static_cast<std::size_t>(c)] = run;
    }
    for (int c = lanes_ - 1, run = lanes_ - 1; c >= 0; --c) {
      if (nextBlocked[c]) run = c - 1;
      openTo_[static_cast<std::size_t>(c)] = run;
    }
    // A move that sweeps a blocked lane costs this, and more for the distance.
    const float sweptCost = kCrash * static_cast<float>(steps - k);
    for (int c = 0; c < lanes_; ++c) {
      if (blocked_[at(k, c)]) {
        value_[at(k, c)] = kCrash * static_cast<float>(steps - k + 1);
        continue;
      }
      float best = std::numeric_limits<float>::max();
      int bestLane = c;
      const int from = std::max(0, c - reachLeft_[static_cast<std::size_t>(c)]);
      const int to = std::min(lanes_ - 1, c + reachRight_[static_cast<std::size_t>(c)]);
      // The moves through the open run first: when the best of them costs less than any move that
      // sweeps a blocked lane, it is the best of all moves, and the first in lane order among equal
      // ones, as the full search below would find it. Otherwise that search decides.
      if (!nextBlocked[c]) {
        const int lo = std::max(from, openFrom_[static_cast<std::size_t>(c)]);
        const int hi = std::min(to, openTo_[static_cast<std::size_t>(c)]);
        for (int n = lo; n <= c; ++n)
          if (const float cost = nextValue[n] + moveCost_[static_cast<std::size_t>(c - n)]; cost < best) {
            best = cost;
            bestLane = n;
          }
        for (int n = c + 1; n <= hi; ++n)
          if (const float cost = nextValue[n] + moveCost_[static_cast<std::size_t>(n - c)]; cost < best) {
            best = cost;
            bestLane = n;
          }
      }
      if (!(best < sweptCost)) {
        best = std::numeric_limits<float>::max();
        bestLane = c;
        for (int n = from; n <= to; ++n) {
          // A sideways move must not pass through a blocked lane on its way.
          const int lo = std::min(c, n), hi = std::max(c, n);
          const bool swept = before[hi + 1] - before[lo] > 0;
          const float v = swept ? sweptCost : nextValue[n];
          const float cost = v + moveCost_[static_cast<std::size_t>(std::abs(n - c))];
          if (cost < best) {
            best = cost;
            bestLane = n;
          }
        }
      }
      value_[at(k, c)] = best + laneCost(k, c);
      next_[at(k, c)] = bestLane;
    }
  }

  Plan plan;
  int c = std::clamp(static_cast<int>(std::lround((s.craft.x - s.laneMin) / tuning_.laneWidth)), 0, lanes_ - 1);
  // Where the craft stands may already be too close: start from the best lane within one step's reach.
  if (blocked_[at(0, c)]) {
    int best = c;
    const int from = std::max(0, c - reachLeft_[static_cast<std::size_t>(c)]);
    const int to = std::min(lanes_ - 1, c + reachRight_[static_cast<std::size_t>(c)]);
    for (int n = from; n <= to; ++n)
      if (value_[at(0, n)] < value_[at(0, best)]) best = n;
    c = best;
  }
  plan.safe = value_[at(0, c)] < kCrash / 2;
  plan.x.push_back(s.craft.x);
  for (int k = 0; k < steps && c >= 0; ++k) {
    c = next_[at(k, c)];
    if (c < 0) break;
    plan.x.push_back(laneX(c));
  }
  return plan;
}

}  // namespace game
