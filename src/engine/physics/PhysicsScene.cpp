#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderBody.h"

namespace engine::detail {
namespace {

// Colliders whose tight bounds are further apart than this skip the exact test. The margin is far
// above the rounding of the exact test, so the two never disagree about a pair. Far up the course the
// bounds themselves are rounded coarsely (a unit in the last place is 0.004 at a height of 50,000)
// while the exact test works near the shapes, so the margin grows with the query's coordinates.
constexpr float kBoundsMargin = 1e-3f;

std::vector<std::unique_ptr<PhysicsScene>>& Scenes() {
  static std::vector<std::unique_ptr<PhysicsScene>> scenes;
  return scenes;
}

// Some six units in the last place of the coordinates, against the two or so that rounding the bounds
// of two touching shapes can part them by.
float Margin(float low, float high) { return kBoundsMargin + 4e-7f * (std::fabs(low) + std::fabs(high)); }

// A query's bounds with the margins they are compared with, worked out once per query.
struct Reach {
  explicit Reach(const b2AABB& bounds)
      : box(bounds),
        x(Margin(bounds.lowerBound.x, bounds.upperBound.x)),
        y(Margin(bounds.lowerBound.y, bounds.upperBound.y)) {}
  b2AABB box;
  float x, y;
};

bool Apart(const b2AABB& a, const Reach& query) {
  const b2AABB& q = query.box;
  return a.lowerBound.x - q.upperBound.x > query.x || q.lowerBound.x - a.upperBound.x > query.x ||
         a.lowerBound.y - q.upperBound.y > query.y || q.lowerBound.y - a.upperBound.y > query.y;
}

}  // namespace

PhysicsScene& PhysicsScene::Acquire(const World& world) {
  PhysicsScene* scene = Find(&world);
  if (!scene) scene = Scenes().emplace_back(std::make_unique<PhysicsScene>(world)).get();
  ++scene->colliders_;
  return *scene;
}

void PhysicsScene::Release(PhysicsScene& scene) {
  assert(scene.colliders_ > 0);
  if (--scene.colliders_ > 0) return;
  std::erase_if(Scenes(), [&](const std::unique_ptr<PhysicsScene>& s) { return s.get() == &scene; });
}

PhysicsScene* PhysicsScene::Find(const World* world) {
  if (!world) return nullptr;
  for (const auto& s : Scenes())
    if (s->owner_ == world) return s.get();
  return nullptr;
}

std::size_t PhysicsScene::SceneCount() { return Scenes().size(); }

PhysicsScene::PhysicsScene(const World& world) : owner_(&world) {
  live_.reserve(kLiveReserve);
  entries_.reserve(kLiveReserve);
}

PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::Place(std::size_t i, const Entry& entry) {
  entries_[i] = entry;
  if (entry.collider) entry.collider->Body().MovedProxy(static_cast<int>(i));
}

void PhysicsScene::Swap(std::size_t a, std::size_t b) {
  const Entry first = entries_[a];
  Place(a, entries_[b]);
  Place(b, first);
}

void PhysicsScene::Settle(std::size_t i) {
  ++reorders_;
  tallest_ = std::max(tallest_, entries_[i].fat.upperBound.y - entries_[i].fat.lowerBound.y);
  while (i > 0 && entries_[i - 1].fat.lowerBound.y > entries_[i].fat.lowerBound.y) {
    Swap(i - 1, i);
    --i;
  }
  while (i + 1 < entries_.size() && entries_[i + 1].fat.lowerBound.y < entries_[i].fat.lowerBound.y) {
    Swap(i, i + 1);
    ++i;
  }
}

std::size_t PhysicsScene::NearestHole(std::size_t i) const {
  assert(holes_ > 0);
  for (std::size_t d = 0;; ++d) {
    if (i >= d && !entries_[i - d].collider) return i - d;
    if (i + d < entries_.size() && !entries_[i + d].collider) return i + d;
  }
}

// A hole keeps the height of the entry it was, so the list stays in order with it; the entries
// between the new one's place and the hole shift by one towards the hole.
int PhysicsScene::CreateProxy(const b2AABB& fat, const b2AABB& tight, Collider2D& collider) {
  ++reorders_;
  tallest_ = std::max(tallest_, fat.upperBound.y - fat.lowerBound.y);
  const Entry entry{fat, tight, &collider};
  // The first entry higher up.
  std::size_t at = static_cast<std::size_t>(
      std::upper_bound(entries_.begin(), entries_.end(), fat.lowerBound.y,
                       [](float y, const Entry& e) { return y < e.fat.lowerBound.y; }) -
      entries_.begin());
  if (holes_ == 0) {
    entries_.push_back(entry);
    for (std::size_t k = entries_.size() - 1; k > at; --k) Place(k, entries_[k - 1]);
  } else {
    const std::size_t hole = NearestHole(std::min(at, entries_.size() - 1));
    --holes_;
    if (hole < at) {
      --at;
      for (std::size_t k = hole; k < at; ++k) Place(k, entries_[k + 1]);
    } else {
      for (std::size_t k = hole; k > at; --k) Place(k, entries_[k - 1]);
    }
  }
  Place(at, entry);
  return static_cast<int>(at);
}

void PhysicsScene::MoveProxy(int proxy, const b2AABB& fat, const b2AABB& tight) {
  const auto i = static_cast<std::size_t>(proxy);
  entries_[i].fat = fat;
  entries_[i].tight = tight;
  Settle(i);
}

void PhysicsScene::DestroyProxy(int proxy) {
  const auto i = static_cast<std::size_t>(proxy);
  assert(i < entries_.size() && entries_[i].collider);
  ++reorders_;
  entries_[i].collider = nullptr;
  if (++holes_ < entries_.size()) return;
  entries_.clear();
  holes_ = 0;
  tallest_ = 0;
}

void PhysicsScene::AddLive(ColliderBody& body) {
  body.liveIndex = live_.size();
  live_.push_back(&body);
  // Every entry is a live collider's: growing the list here keeps filing free of allocations.
  if (entries_.capacity() < live_.capacity()) entries_.reserve(live_.capacity());
}

void PhysicsScene::RemoveLive(ColliderBody& body) {
  const std::size_t i = body.liveIndex;
  assert(i < live_.size() && live_[i] == &body);
  live_[i] = live_.back();
  live_[i]->liveIndex = i;
  live_.pop_back();
}

// An inactive branch has no live colliders.
void PhysicsScene::SyncBelow(GameObject& object) {
  if (!object.ActiveInHierarchy()) return;
  // Colliders are the only followers of transforms.
  for (TransformFollower* f = object.GetTransform().FirstFollower(); f; f = f->NextFollower()) {
    auto& body = static_cast<ColliderBody&>(*f);
    if (body.IsLive()) body.Sync();
  }
  for (GameObject* child : object.Children()) SyncBelow(*child);
}

void PhysicsScene::SyncAll() {
  const std::uint64_t transforms = Transform::NewestVersion(), edits = ShapeEdits();
  if (transforms == transformsSynced_ && edits == editsSynced_) return;
  const std::uint64_t losses = Transform::ChangedListLosses();
  if (edits != editsSynced_ || losses != lossesSeen_) {
    for (ColliderBody* body : live_) body->Sync();
  } else {
    // Every collider whose transform or a parent's changed is on or below a listed transform. Those
    // of other worlds found there are brought up to date as well, so emptying the list loses no
    // change for their scenes.
    for (Transform* t : Transform::Changed()) SyncBelow(t->Owner());
  }
  Transform::ClearChanged();
  transformsSynced_ = transforms;
  editsSynced_ = edits;
  lossesSeen_ = losses;
}

float PhysicsScene::Slack(const b2AABB& bounds) const {
  return 2 * kBoundsMargin + 1e-6f * (std::fabs(bounds.lowerBound.y) + std::fabs(bounds.upperBound.y)) + 1e-5f * tallest_;
}

// Past the end every entry's bottom is above the query's top by more than the margin; before the
// beginning every entry's top is below the query's bottom by more than it (the search keeps a further
// slack for the rounding of floats at the course's heights). Apart decides in between.
std::pair<PhysicsScene::Entries::const_iterator, PhysicsScene::Entries::const_iterator> PhysicsScene::Near(
    const b2AABB& bounds) const {
  const float slack = Slack(bounds);
  const float top = bounds.upperBound.y + slack;
  const float lowest = bounds.lowerBound.y - tallest_ - slack;
  const auto end = std::upper_bound(entries_.begin(), entries_.end(), top,
                                    [](float y, const Entry& e) { return y < e.fat.lowerBound.y; });
  const auto begin = std::lower_bound(entries_.begin(), end, lowest,
                                      [](const Entry& e, float y) { return e.fat.lowerBound.y < y; });
  return {begin, end};
}

PhysicsScene::Refreshed PhysicsScene::Refresh(const Entry& entry) {
  ColliderBody& body = entry.collider->Body();
  if (!body.IsStale()) return Refreshed::AsBefore;
  const std::uint64_t reorders = reorders_;
  body.Sync();
  return reorders == reorders_ ? Refreshed::InPlace : Refreshed::Reordered;
}

// A stale entry's tight bounds are its fat ones, which hold the shape wherever its object is now:
// an entry apart from the query by them is left alone, stale or not, and the others are brought up
// to date before their tight bounds decide.
void PhysicsScene::Overlap(const PlacedShape& query, const b2AABB& bounds, const Collider2D* exclude,
                           std::vector<Collider2D*>& results) {
  results.clear();
  // Room for every live collider, and then some: a caller's vector grows at its first query and
  // again only when the live list itself grows, however the colliders gather over time.
  if (results.capacity() < ResultRoom()) results.reserve(ResultRoom());
  const Reach reach(bounds);
  for (bool done = false; !done;) {
    done = true;
    results.clear();
    const auto [begin, end] = Near(bounds);
    for (auto it = begin; it != end; ++it) {
      const Entry& entry = *it;
      if (!entry.collider || Apart(entry.tight, reach) || entry.collider == exclude) continue;
      const Refreshed refreshed = Refresh(entry);
      if (refreshed == Refreshed::Reordered) {
        done = false;
        break;
      }
      if (refreshed == Refreshed::InPlace && Apart(entry.tight, reach)) continue;
      if (Overlaps(query, entry.collider->Body().Placed())) results.push_back(entry.collider);
    }
  }
  std::sort(results.begin(), results.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->CreationOrder() < b->CreationOrder(); });
}

// The collider's own entry is where the search starts: the list on either side of it is ordered by
// the bottom, so each way ends at the first entry too far off.
bool PhysicsScene::OverlapsAny(const ColliderBody& body, bool (*counts)(const Collider2D&)) {
  const b2AABB bounds = body.WorldBounds();
  const PlacedShape query = body.Placed();
  const Reach reach(bounds);
  enum class Found { No, Yes, Reordered };
  auto look = [&](const Entry& entry) {
    if (!entry.collider || Apart(entry.tight, reach)) return Found::No;
    const Refreshed refreshed = Refresh(entry);
    if (refreshed == Refreshed::Reordered) return Found::Reordered;
    if (refreshed == Refreshed::InPlace && Apart(entry.tight, reach)) return Found::No;
    return counts(*entry.collider) && Overlaps(query, entry.collider->Body().Placed()) ? Found::Yes : Found::No;
  };
  for (;;) {
    const float slack = Slack(bounds);
    const float top = bounds.upperBound.y + slack, lowest = bounds.lowerBound.y - tallest_ - slack;
    const auto place = static_cast<std::size_t>(body.Proxy());
    assert(place < entries_.size() && entries_[place].collider == &body.Owner());
    Found found = Found::No;
    for (std::size_t k = place + 1; found == Found::No && k < entries_.size() && entries_[k].fat.lowerBound.y <= top; ++k)
      found = look(entries_[k]);
    for (std::size_t k = place; found == Found::No && k-- > 0 && entries_[k].fat.lowerBound.y >= lowest;)
      found = look(entries_[k]);
    if (found != Found::Reordered) return found == Found::Yes;
  }
}

}  // namespace engine::detail
