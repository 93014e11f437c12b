#include "game/autopilot/CourseView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"

namespace game {
namespace {

struct Box {
  engine::Vector2 min, max;
};

Box BoundsOf(const std::vector<engine::Vector2>& points) {
  Box b{points.front(), points.front()};
  for (const engine::Vector2 p : points) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// The area of the box around a shape's own outline, in its object's coordinates; -1 for no outline.
float LocalArea(const engine::ShapeRenderer& shape) {
  switch (shape.shape) {
    case engine::ShapeRenderer::Shape::Box:
      return shape.size.x * shape.size.y;
    case engine::ShapeRenderer::Shape::Circle:
      return 4 * shape.radius * shape.radius;
    case engine::ShapeRenderer::Shape::Polygon:
      if (shape.points.empty()) return -1;
      const Box b = BoundsOf(shape.points);
      return (b.max.x - b.min.x) * (b.max.y - b.min.y);
  }
  return -1;
}

// Whether a shape's outline may reach into the view. Its outline lies inside the box around its own
// outline (`size`, `radius` or `points`, moved by `offset`), and the object's transform, a turn and a
// scale, keeps it inside that box's corners as drawn: four points to place instead of the outline's
// many (32 for a circle). The slack covers the rounding of placing other points than the outline's.
bool MayBeInView(const engine::ShapeRenderer& shape, engine::Vector2 viewMin, engine::Vector2 viewMax) {
  constexpr float kSlack = 0.01f;
  Box local{};
  switch (shape.shape) {
    case engine::ShapeRenderer::Shape::Box:
      local = {-shape.size / 2, shape.size / 2};
      break;
    case engine::ShapeRenderer::Shape::Circle:
      local = {{-shape.radius, -shape.radius}, {shape.radius, shape.radius}};
      break;
    case engine::ShapeRenderer::Shape::Polygon:
      if (shape.points.empty()) return false;
      local = BoundsOf(shape.points);
      break;
  }
  const engine::Transform& t = shape.GetTransform();
  Box b{};
  bool first = true;
  for (const engine::Vector2 corner : {local.min, engine::Vector2{local.max.x, local.min.y}, local.max,
                                       engine::Vector2{local.min.x, local.max.y}}) {
    const engine::Vector2 p = t.TransformPoint(engine::Vector3(corner + shape.offset)).XY();
    b = first ? Box{p, p} : Box{{std::min(b.min.x, p.x), std::min(b.min.y, p.y)}, {std::max(b.max.x, p.x), std::max(b.max.y, p.y)}};
    first = false;
  }
  return b.max.x >= viewMin.x - kSlack && b.min.x <= viewMax.x + kSlack && b.max.y >= viewMin.y - kSlack &&
         b.min.y <= viewMax.y + kSlack;
}

// Slower than this, in units per second, a shape counts as standing still.
constexpr float kStill = 0.1f;

bool Dangerous(const engine::GameObject& o) { return o.CompareTag("Hazard") || o.CompareTag("CrushingWallBeneath"); }

}  // namespace

void CourseView::Look(engine::World& world, engine::Vector2 viewMin, engine::Vector2 viewMax, double time) {
  ++look_;
  hazardCount_ = 0;
  gold_.clear();
  newFrom_ = std::numeric_limits<float>::infinity();
  stack_.assign(world.Roots().begin(), world.Roots().end());
  while (!stack_.empty()) {
    engine::GameObject* o = stack_.back();
    stack_.pop_back();
    if (!o->ActiveInHierarchy()) continue;
    for (engine::GameObject* child : o->Children()) stack_.push_back(child);
    if (o->CompareTag("Gold")) {
      const engine::Vector3 p = o->GetTransform().Position();
      if (p.x >= viewMin.x && p.x <= viewMax.x && p.y >= viewMin.y && p.y <= viewMax.y) gold_.push_back({p.x, p.y});
      continue;
    }
    if (Dangerous(*o)) See(*o, viewMin, viewMax, time);
  }
}

CourseView::Seen& CourseView::Record(std::uint64_t serial) {
  Seen* free = nullptr;
  for (Seen& r : seen_) {
    if (r.serial == serial) return r;
    // A record not seen at the look before is of no use to speeds any more: its place is free.
    if (!free && r.look < look_ - 1) free = &r;
  }
  if (!free) free = &seen_.emplace_back();
  free->serial = serial;
  free->count = 0;
  return *free;
}

void CourseView::See(const engine::GameObject& o, engine::Vector2 viewMin, engine::Vector2 viewMax, double time) {
  // An object drawn in layers (outline, fill, glint) is seen by its largest layer. The layers share
  // the object's transform, so their sizes compare as drawn without working out their outlines.
  const engine::ShapeRenderer* largest = nullptr;
  float largestArea = -1;
  for (const auto& c : o.Components()) {
    const auto* shape = dynamic_cast<const engine::ShapeRenderer*>(c.get());
    if (!shape || !shape->Enabled()) continue;
    const float area = LocalArea(*shape);
    if (area > largestArea) {
      largestArea = area;
      largest = shape;
    }
  }
  if (!largest || !MayBeInView(*largest, viewMin, viewMax)) return;
  if (hazardCount_ == hazards_.size()) hazards_.emplace_back();
  FlightPlanner::Shape& seen = hazards_[hazardCount_];
  largest->WorldOutline(seen.points);
  if (seen.points.empty()) return;
  const Box b = BoundsOf(seen.points);
  if (b.max.x < viewMin.x || b.min.x > viewMax.x || b.max.y < viewMin.y || b.min.y > viewMax.y) return;
  ++hazardCount_;
  Seen& before = Record(o.Id().serial);
  // Speeds only from looks at the frames just before: a pooled copy placed anew has not moved, it jumped.
  if (before.look != look_ - 1 || (before.count > 0 && before.ring[before.newest].points.size() != seen.points.size()))
    before.count = 0;
  const bool firstSeen = before.count == 0;
  before.newest = (before.newest + 1) % kHistory;
  before.count = std::min(before.count + 1, kHistory);
  Seen::Snapshot& now = before.ring[before.newest];
  now.time = time;
  now.points.assign(seen.points.begin(), seen.points.end());
  before.look = look_;
  const Seen::Snapshot& oldest = before.ring[(before.newest + kHistory + 1 - before.count) % kHistory];
  const float dt = static_cast<float>(time - oldest.time);
  seen.velocity.clear();
  if (dt > 0) {
    seen.velocity.resize(seen.points.size());
    for (std::size_t i = 0; i < seen.points.size(); ++i) seen.velocity[i] = (seen.points[i] - oldest.points[i]) / dt;
  }
  // New to a plan: seen for the first time, or seen to move at the second look (a plan made at the
  // first took it for standing still).
  bool moving = false;
  if (before.count == 2)
    for (const engine::Vector2 v : seen.velocity) moving = moving || v.x * v.x + v.y * v.y > kStill * kStill;
  if (firstSeen || moving) newFrom_ = std::min(newFrom_, b.min.y);
}

}  // namespace game
