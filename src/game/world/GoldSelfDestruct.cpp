/*
 * Active pieces join a shared pass; the first one to update in a frame runs it for its world, and
 * the others just read their stored result.
 */
#include "game/world/GoldSelfDestruct.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/world/GoldHazardPass.h"

namespace game {

// The pass keeps raw pointers, so a piece must be off its list before it dies; leaving twice is
// harmless.
GoldSelfDestruct::~GoldSelfDestruct() { GoldHazardPass::Leave(*this); }

void GoldSelfDestruct::Start() { collider2D = GetGameObject().GetComponentInChildren<engine::BoxCollider2D>(); }

void GoldSelfDestruct::OnEnable() { GoldHazardPass::Join(*this); }

void GoldSelfDestruct::OnDisable() { GoldHazardPass::Leave(*this); }

void GoldSelfDestruct::Update() {
  const std::uint64_t frame = engine::Time::FrameCount();
  if (lookedAt_ != frame) GoldHazardPass::Run(GetGameObject().GetWorld(), frame);
  if (insideHazard_) GetGameObject().SetActive(false);
}

}  // namespace game
