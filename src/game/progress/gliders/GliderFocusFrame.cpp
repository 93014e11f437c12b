/*
 * Moves and sizes its own image each frame to surround the picture that SkinsManager has in focus.
 */
#include "game/progress/gliders/GliderFocusFrame.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"
#include "game/progress/gliders/SkinsManager.h"

namespace game {

void GliderFocusFrame::Configure(engine::ComponentConfig& config) { config.Field("margin", margin); }

void GliderFocusFrame::Update() {
  engine::Image* ring = GetGameObject().GetComponent<engine::Image>();
  const SkinsManager* skins = SkinsManager::Instance.Get();
  // Without a valid focus the ring keeps its last place.
  if (!ring || !skins || skins->focus < 0 || static_cast<std::size_t>(skins->focus) >= skins->skins.size()) return;
  const engine::Image* picture = skins->skins[static_cast<std::size_t>(skins->focus)].Get();
  if (!picture) return;
  // A picture at x 100, 50 wide, with margin 8 gives a ring at 92, 66 wide, ending 8 past the
  // picture's edge at 150.
  ring->x = picture->x - margin;
  ring->y = picture->y - margin;
  ring->width = picture->width + 2 * margin;
  ring->height = picture->height + 2 * margin;
  // Copied so that both positions are measured from the same anchors.
  ring->anchorMin = picture->anchorMin;
  ring->anchorMax = picture->anchorMax;
}

}  // namespace game
