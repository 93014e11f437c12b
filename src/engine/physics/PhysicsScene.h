#pragma once

// Internal to the physics layer.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/ShapeMath.h"

namespace engine {
class Collider2D;
class GameObject;
class World;
}  // namespace engine

namespace engine::detail {

class ColliderBody;

// The colliders of one engine world that queries find, each filed with its tight world bounds. It is
// made when the first collider of that world wakes and goes when the last one is destroyed, so no
// entry outlives its engine and engines made one after another never see each other's colliders.
//
// The course is a tall, narrow strip: the entries are kept in a flat list ordered by the bottom of
// their fat bounds, and a query looks only at those whose bottom lies between its own bottom less the
// tallest entry's height and its top (two binary searches), comparing their bounds with its own;
// the shape tests decide.
//
// An entry's fat bounds hold its collider's tight bounds with room to spare, so that a collider
// which moves a little (or turns in place) keeps its entry: its object's transform tells it of the
// change, it checks that it is still inside (ColliderBody::TakeChange) and only notes that it is
// stale. A query brings up to date just the stale colliders whose fat bounds come near it; the
// others wait, however many moved. A collider that leaves its fat bounds gets new ones and slides
// to its new place in the list.
//
// A removed entry leaves a hole (an entry without a collider, keeping its height) that the next new
// entry reuses: entries come and go near the craft, so filing one moves only the few entries between
// its place and the nearest hole, however many colliders wait elsewhere on the course.
class PhysicsScene {
 public:
  // Holds the scene of `world` for one collider, making it if needed; Release lets it go and removes
  // the scene with its last collider.
  static PhysicsScene& Acquire(const World& world);
  static void Release(PhysicsScene& scene);
  static PhysicsScene* Find(const World* world);
  static std::size_t SceneCount();

  explicit PhysicsScene(const World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // `fat` holds `tight`.
  int CreateProxy(const b2AABB& fat, const b2AABB& tight, Collider2D& collider);
  void MoveProxy(int proxy, const b2AABB& fat, const b2AABB& tight);
  // New tight bounds that the entry's fat bounds hold: the entry keeps its place.
  void SetTight(int proxy, const b2AABB& tight) { entries_[static_cast<std::size_t>(proxy)].tight = tight; }
  // Its collider went stale: until it is brought up to date, the fat bounds are all that is known.
  void MarkStale(int proxy) {
    Entry& entry = entries_[static_cast<std::size_t>(proxy)];
    entry.tight = entry.fat;
  }
  const b2AABB& Fat(int proxy) const { return entries_[static_cast<std::size_t>(proxy)].fat; }
  void DestroyProxy(int proxy);
  // Room for the live colliders of a busy screen from the start, so that neither the live list nor
  // the query buffers grow while a run goes on (the game screen has some 40 live at a time).
  static constexpr std::size_t kLiveReserve = 128;
  // The room Overlap gives a results vector: every live collider fits, and then some.
  std::size_t ResultRoom() const { return live_.capacity(); }

  // Colliders found by queries now.
  int ProxyCount() const { return static_cast<int>(entries_.size() - holes_); }

  void AddLive(ColliderBody& body);
  void RemoveLive(ColliderBody& body);
  // Brings every live collider up to date with its object, so that a query sees moves made since
  // the last one. Looks at none when no transform and no shape field changed since the last time
  // (a collider that went live since brought itself up to date), and only at the live colliders on
  // and below the transforms that changed when no shape field did.
  void SyncAll();

  // Fills `results` with the colliders in queries whose shapes overlap `query` (whose bounds are
  // `bounds`), leaving out `exclude`, oldest first.
  void Overlap(const PlacedShape& query, const b2AABB& bounds, const Collider2D* exclude,
               std::vector<Collider2D*>& results);
  // Whether Overlap would find a collider that `counts` accepts overlapping the one of `body`,
  // which is up to date and in queries.
  bool OverlapsAny(const ColliderBody& body, bool (*counts)(const Collider2D&));

 private:
  struct Entry {
    b2AABB fat;    // holds the collider's tight bounds where its object is now, stale or not
    b2AABB tight;  // as of the collider's last Sync; the fat bounds while it is stale
    Collider2D* collider;  // none for a hole
  };
  using Entries = std::vector<Entry>;
  // How much further than the tallest entry a search by height looks, for the rounding of floats.
  float Slack(const b2AABB& bounds) const;
  // The entries that may overlap `bounds`: those whose bottom lies between the bottom less the
  // tallest entry's height and the top.
  std::pair<Entries::const_iterator, Entries::const_iterator> Near(const b2AABB& bounds) const;
  // Brings the entry's collider up to date if it is stale. When that moved entries in the list, a
  // walk over it must start again.
  enum class Refreshed { AsBefore, InPlace, Reordered };
  Refreshed Refresh(const Entry& entry);
  // Moves the entry at `i` up or down the list to its place by the bottom of its fat bounds.
  void Settle(std::size_t i);
  void Swap(std::size_t a, std::size_t b);
  // Puts `entry` at `i`, telling its collider.
  void Place(std::size_t i, const Entry& entry);
  // The hole nearest `i`; only while there is one.
  std::size_t NearestHole(std::size_t i) const;
  // Brings the live colliders on `object` and below it up to date.
  static void SyncBelow(GameObject& object);

  const World* owner_;
  int colliders_ = 0;
  Entries entries_;  // by the bottom of the fat bounds; a collider's proxy is its place here
  std::size_t holes_ = 0;
  float tallest_ = 0;           // no entry's fat bounds were ever taller, since the list was last empty
  std::uint64_t reorders_ = 0;  // grows whenever entries are added, removed or moved in the list
  std::uint64_t lossesSeen_ = ~std::uint64_t{0};  // Transform::ChangedListLosses() at the last SyncAll
  std::vector<ColliderBody*> live_;
  // What SyncAll last brought the colliders up to; no transform has version 0.
  std::uint64_t transformsSynced_ = 0;
  std::uint64_t editsSynced_ = 0;
};

}  // namespace engine::detail
