#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace game {

// The fixed pools of the game screen: copies made once, switched off, and handed out while they
// are off. A copy is in use exactly while it is active in the scene; nothing else is recorded, so
// whoever is done with a copy returns it just by switching it off.
class ObjectPool {
 public:
  // A new root copy of `from` at the template's own position and orientation, switched off.
  // nullptr when there is no template.
  static engine::GameObject* MakeCopy(const engine::Template* from);
  // Appends `count` switched-off copies of `from` to `list`; nothing for a count of 0 or less or a
  // missing template.
  static void Fill(std::vector<engine::ObjectRef>& list, const engine::Template* from, int count);
  // The first copy in list order that is not active in the scene, or nullptr when every copy is in
  // use. A destroyed copy is never handed out.
  static engine::GameObject* FirstFree(const std::vector<engine::ObjectRef>& list);

  // The position and Euler angles a template describes (following "template" to the one it is
  // based on when it sets none itself).
  static engine::Vector3 TemplatePosition(const engine::Template& from);
  static engine::Vector3 TemplateRotation(const engine::Template& from);
};

}  // namespace game
