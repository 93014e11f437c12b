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

// Whether a shape, `t` seconds on, may reach into the band lo <= y <= hi: its outline's y range moved
// by the slowest and the fastest of its points. Cheaper than moving the outline, and most shapes in
// view are well above or below the craft.
bool WithinBand(const FlightPlanner::Shape& shape, float t, float lo, float hi) {
  float minY = shape.points.front().y, maxY = minY, down = 0, up = 0;
  for (const engine::Vector2 p : shape.points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  for (const engine::Vector2 v : shape.velocity) down = std::min(down, v.y), up = std::max(up, v.y);
  return maxY + up * t >= lo && minY + down * t <= hi;
}

}  // namespace

void FlightPlanner::Block(const Situation& s) {
  const int steps = tuning_.steps;
  blocked_.assign(static_cast<std::size_t>((steps + 1) * lanes_), 0);
  std::vector<engine::Vector2>& moved = moved_;
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) * tuning_.step;
    const float grow = tuning_.margin + tuning_.marginGrowth * t;
    const float y = s.craft.y + s.climbSpeed * t;
    const float lo = y - s.halfSize.y - grow, hi = y + s.halfSize.y + grow;
    const float half = s.halfSize.x + grow;
    unsigned char* row = &blocked_[static_cast<std::size_t>(k * lanes_)];
    for (const Shape& shape : s.hazards) {
      if (shape.points.empty() || !WithinBand(shape, t, lo, hi)) continue;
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
  clearance_.assign(static_cast<std::size_t>((steps + 1) * lanes_), 0);
  for (int k = 0; k <= steps; ++k) {
    const unsigned char* row = &blocked_[static_cast<std::size_t>(k * lanes_)];
    float* clear = &clearance_[static_cast<std::size_t>(k * lanes_)];
    // Two sweeps give each lane its distance to the nearest blocked lane. The lane count and width
    // are locals: a float store could be to the tuning, as far as the compiler knows.
    const int lanes = lanes_;
    const float width = tuning_.laneWidth;
    float d = 1e3f;
    for (int c = 0; c < lanes; ++c) clear[c] = d = row[c] ? 0 : d + width;
    d = 1e3f;
    for (int c = lanes - 1; c >= 0; --c) clear[c] = std::min(clear[c], d = row[c] ? 0 : d + width);
  }
}

void FlightPlanner::BestOpenMoves(int k, const float* nextValue) {
  const unsigned char* nextBlocked = &blocked_[static_cast<std::size_t>((k + 1) * lanes_)];
  const float perLane = tuning_.moveCost * tuning_.laneWidth;
  // A move from c to n costs nextValue[n] + perLane * |n - c|: to the left that is the least of
  // nextValue[n] - perLane * n over the window, plus perLane * c, so the window's least key is the best
  // move, and a queue of rising keys keeps it as the window slides. Both ends of every window only
  // ever move one way as c moves, which is what lets the queue drop what falls out of it.
  // The same sweeps find each lane's open run: the moves that sweep no blocked lane.
  // Locals, not members: the stores below through int pointers would otherwise make the compiler
  // reload the lane count and the tables' addresses at every lane.
  const int lanes = lanes_;
  const int* reachLeft = reachLeft_.data();
  const int* reachRight = reachRight_.data();
  int* openFrom = openFrom_.data();
  int* openTo = openTo_.data();
  int* bestLeft = bestLeft_.data();
  int* bestRight = bestRight_.data();
  int* queue = queue_.data();
  float* keys = keys_.data();
  int head = 0, tail = 0;
  for (int c = 0, run = 0; c < lanes; ++c) {
    if (nextBlocked[c]) {
      head = tail = 0;  // no move sweeps a blocked lane
      run = c + 1;
      continue;
    }
    openFrom[c] = run;
    keys[c] = nextValue[c] - perLane * static_cast<float>(c);
    while (tail > head && keys[queue[tail - 1]] > keys[c]) --tail;
    queue[tail++] = c;
    const int lo = c - reachLeft[c];
    while (queue[head] < lo) ++head;
    bestLeft[c] = queue[head];
  }
  head = tail = 0;
  for (int c = lanes - 1, run = lanes - 1; c >= 0; --c) {
    if (nextBlocked[c]) {
      head = tail = 0;
      run = c - 1;
      continue;
    }
    openTo[c] = run;
    keys[c] = nextValue[c] + perLane * static_cast<float>(c);
    // Among equal keys the lower lane wins, as it does everywhere in the plan.
    while (tail > head && keys[queue[tail - 1]] >= keys[c]) --tail;
    queue[tail++] = c;
    const int hi = c + reachRight[c];
    while (queue[head] > hi) ++head;
    bestRight[c] = queue[head];
  }
}

const FlightPlanner::Plan& FlightPlanner::Make(const Situation& s) {
  const int steps = tuning_.steps;
  lanes_ = std::max(1, static_cast<int>(std::floor((s.laneMax - s.laneMin) / tuning_.laneWidth)) + 1);
  Block(s);
  const auto laneX = [&](int c) { return s.laneMin + static_cast<float>(c) * tuning_.laneWidth; };
  const auto at = [&](int k, int c) { return static_cast<std::size_t>(k * lanes_ + c); };

  // Steps from each step until its lane is blocked: a lane about to close is left early, not at the
  // last moment, which plans made afresh again and again would otherwise put off each time.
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
  laneCost_.resize(static_cast<std::size_t>((steps + 1) * lanes_));
  for (int k = 0; k <= steps; ++k) {
    float* cost = &laneCost_[at(k, 0)];
    for (int c = 0; c < lanes_; ++c) {
      const float x = laneX(c);
      cost[c] = tuning_.centreCost * x * x;
      const float clear = clearance_[at(k, c)];
      if (clear < tuning_.comfort) {
        const float q = (tuning_.comfort - clear) / tuning_.comfort;
        cost[c] += tuning_.closeCost * q * q;
      }
      if (const int free = soon_[at(k, c)]; free < warning) {
        const float q = static_cast<float>(warning - free) / static_cast<float>(warning);
        cost[c] += tuning_.closingCost * q * q;
      }
    }
    // The lanes from which the craft's box touches a piece at this step.
    const float y = s.craft.y + s.climbSpeed * static_cast<float>(k) * tuning_.step;
    for (const engine::Vector2 g : s.gold) {
      if (!(std::fabs(g.y - y) < s.halfSize.y + kGoldReach)) continue;
      const float reach = s.halfSize.x + kGoldReach;
      const int first = std::max(0, static_cast<int>(std::floor((g.x - reach - s.laneMin) / tuning_.laneWidth)));
      const int last = std::min(lanes_ - 1, static_cast<int>(std::ceil((g.x + reach - s.laneMin) / tuning_.laneWidth)));
      for (int c = first; c <= last; ++c)
        if (std::fabs(g.x - laneX(c)) < reach) cost[c] -= tuning_.goldReward;
    }
  }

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
  // Every entry of these is written below before it is read.
  value_.resize(static_cast<std::size_t>((steps + 1) * lanes_));
  next_.resize(static_cast<std::size_t>((steps + 1) * lanes_));
  // The cost of moving d lanes sideways, for every d a step can take.
  moveCost_.resize(static_cast<std::size_t>(lanes_));
  for (int d = 0; d < lanes_; ++d)
    moveCost_[static_cast<std::size_t>(d)] = tuning_.moveCost * static_cast<float>(d) * tuning_.laneWidth;
  openFrom_.resize(static_cast<std::size_t>(lanes_));
  openTo_.resize(static_cast<std::size_t>(lanes_));
  bestLeft_.resize(static_cast<std::size_t>(lanes_));
  bestRight_.resize(static_cast<std::size_t>(lanes_));
  queue_.resize(static_cast<std::size_t>(lanes_));
  keys_.resize(static_cast<std::size_t>(lanes_));
  for (int c = 0; c < lanes_; ++c) value_[at(steps, c)] = blocked_[at(steps, c)] ? kCrash : laneCost_[at(steps, c)];
  // The rows and tables the sweep below reads, hoisted: it visits every lane of every step.
  const float* move = moveCost_.data();
  const int* reachLeft = reachLeft_.data();
  const int* reachRight = reachRight_.data();
  const int* openFrom = openFrom_.data();
  const int* openTo = openTo_.data();
  const int* bestLeft = bestLeft_.data();
  const int* bestRight = bestRight_.data();
  const int lanes = lanes_;
  for (int k = steps - 1; k >= 0; --k) {
    const unsigned char* blocked = &blocked_[at(k, 0)];
    const unsigned char* nextBlocked = &blocked_[at(k + 1, 0)];
    const float* nextValue = &value_[at(k + 1, 0)];
    const float* laneCost = &laneCost_[at(k, 0)];
    float* value = &value_[at(k, 0)];
    int* next = &next_[at(k, 0)];
    // A move that sweeps a blocked lane costs this, and more for the distance.
    const float sweptCost = kCrash * static_cast<float>(steps - k);
    const float blockedValue = kCrash * static_cast<float>(steps - k + 1);
    BestOpenMoves(k, nextValue);
    for (int c = 0; c < lanes; ++c) {
      if (blocked[c]) {
        value[c] = blockedValue;
        next[c] = -1;
        continue;
      }
      // The best of all moves is the best through the open run or the nearest move that sweeps a
      // blocked lane, whichever costs less; the lower lane among equal ones, so the candidates are
      // taken in lane order and a later one wins only by costing less.
      float best = sweptCost;  // every move from here sweeps the lane the craft is in ...
      int bestLane = c;
      if (!nextBlocked[c]) {  // ... unless that lane is open at the next step
        constexpr float kNone = std::numeric_limits<float>::max();
        // The open run's ends lie at or beside c, and so do the best moves into it: the left ones at
        // or below c, the right ones at or above.
        const int sweptLeft = openFrom[c] - 1;
        const int sweptRight = openTo[c] + 1;
        const int left = bestLeft[c], right = bestRight[c];
        best = sweptLeft >= c - reachLeft[c] && sweptLeft >= 0 ? sweptCost + move[c - sweptLeft] : kNone;
        bestLane = sweptLeft;
        float v = nextValue[left] + move[c - left];
        bestLane = v < best ? left : bestLane;
        best = std::min(v, best);
        v = nextValue[right] + move[right - c];
        bestLane = v < best ? right : bestLane;
        best = std::min(v, best);
        if (sweptRight <= c + reachRight[c] && sweptRight < lanes) {
          v = sweptCost + move[sweptRight - c];
          bestLane = v < best ? sweptRight : bestLane;
          best = std::min(v, best);
        }
      }
      value[c] = best + laneCost[c];
      next[c] = bestLane;
    }
  }

  Plan& plan = plan_;
  plan.x.clear();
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

float FlightPlanner::PlannedX(float t) const {
  if (plan_.x.empty()) return 0;
  const float at = std::max(0.0f, t / tuning_.step);
  const auto k = static_cast<std::size_t>(at);
  if (k + 1 >= plan_.x.size()) return plan_.x.back();
  const float f = at - static_cast<float>(k);
  return plan_.x[k] + (plan_.x[k + 1] - plan_.x[k]) * f;
}

bool FlightPlanner::Holds(const Situation& s, float elapsed, float ahead) {
  if (plan_.x.empty()) return false;
  const float reach = s.climbSpeed * ahead + s.halfSize.y + tuning_.margin + tuning_.marginGrowth * ahead;
  for (const Shape& shape : s.hazards) {
    // Most shapes are nowhere near the band the craft climbs through in that time, wherever they
    // move: their outline's y range, stretched by their fastest point, misses it.
    if (shape.points.empty()) continue;
    float minY = shape.points.front().y, maxY = minY, down = 0, up = 0;
    for (const engine::Vector2 p : shape.points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    for (const engine::Vector2 v : shape.velocity) down = std::min(down, v.y), up = std::max(up, v.y);
    if (maxY + up * ahead < s.craft.y - reach || minY + down * ahead > s.craft.y + reach) continue;
    for (float t = 0; t <= ahead; t += tuning_.step) {
      const float grow = tuning_.margin + tuning_.marginGrowth * t;
      const float y = s.craft.y + s.climbSpeed * t;
      moved_.assign(shape.points.begin(), shape.points.end());
      if (shape.velocity.size() == moved_.size())
        for (std::size_t i = 0; i < moved_.size(); ++i) moved_[i] += shape.velocity[i] * t;
      float minX = 0, maxX = 0;
      if (!ExtentInBand(moved_, y - s.halfSize.y - grow, y + s.halfSize.y + grow, minX, maxX)) continue;
      const float x = PlannedX(elapsed + t), half = s.halfSize.x + grow;
      if (x + half > minX && x - half < maxX) return false;
    }
  }
  return true;
}

}  // namespace game
