#include "game/world/GoldHazardPass.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/world/GoldSelfDestruct.h"

namespace game {
namespace {

// Room for the pieces of a busy screen, so that a run goes on without the lists growing.
constexpr std::size_t kPieceReserve = 64;

struct PassLists {
  PassLists() {
    joined.reserve(kPieceReserve);
    looked.reserve(kPieceReserve);
    colliders.reserve(kPieceReserve);
    found.reserve(kPieceReserve);
  }
  std::vector<GoldSelfDestruct*> joined;  // of every world
  std::vector<GoldSelfDestruct*> looked;  // in the latest pass, beside their colliders
  std::vector<const engine::Collider2D*> colliders;
  std::vector<bool> found;
};

PassLists& Lists() {
  static PassLists lists;
  return lists;
}

// The query takes no filter: every collider that takes part is seen, and obstacles are told by tag.
bool IsHazard(const engine::Collider2D& collider) { return collider.CompareTag("Hazard"); }

}  // namespace

void GoldHazardPass::Join(GoldSelfDestruct& piece) {
  std::vector<GoldSelfDestruct*>& joined = Lists().joined;
  if (std::find(joined.begin(), joined.end(), &piece) == joined.end()) joined.push_back(&piece);
}

void GoldHazardPass::Leave(GoldSelfDestruct& piece) { std::erase(Lists().joined, &piece); }

void GoldHazardPass::Run(const engine::World& world, std::uint64_t frame) {
  PassLists& lists = Lists();
  lists.looked.clear();
  lists.colliders.clear();
  for (GoldSelfDestruct* piece : lists.joined) {
    // A reference resolves in the current world: the pieces of another one are left to their own pass.
    if (&piece->GetGameObject().GetWorld() != &world) continue;
    const engine::BoxCollider2D* box = piece->collider2D.Get();
    if (!box) {
      // Without a collider a piece is never inside anything.
      piece->lookedAt_ = frame;
      piece->insideHazard_ = false;
      continue;
    }
    lists.looked.push_back(piece);
    lists.colliders.push_back(box);
  }
  engine::Physics2D::OverlapAny(lists.colliders, IsHazard, lists.found);
  for (std::size_t i = 0; i < lists.looked.size(); ++i) {
    lists.looked[i]->lookedAt_ = frame;
    lists.looked[i]->insideHazard_ = lists.found[i];
  }
}

}  // namespace game
