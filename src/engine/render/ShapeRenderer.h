#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/VectorShape.h"

namespace engine {

// Draws its object as a vector sprite in the world: a box of `size` (rounded by `cornerRadius`),
// a circle of `radius` or a polygon of `points` (local coordinates), turned and scaled with the
// object, with further `layers` painted over it. The game's sprites are made of these, so no image
// files are needed.
//
// `color` tints the whole sprite, as a multiplier of each pixel, alpha included: the shape's own
// `fill` is white unless data gives one, so a plain shape shows in `color`, and fading or blinking
// a sprite is a change of `color.a` alone. Data fields beyond the shape's (see VectorShapeReader):
// "fill", "outline", "highlight", "cornerRadius" and "layers": [{shape fields}, ...].
class ShapeRenderer : public Component {
  UPDRAFT_COMPONENT(ShapeRenderer)
 public:
  using Shape = VectorShape::Kind;
  Shape shape = Shape::Box;
  Vector2 size{1, 1};
  float radius = 0.5f;
  float cornerRadius = 0;
  std::vector<Vector2> points;
  Vector2 offset{};
  Color color{};
  int sortingOrder = 0;
  Paint fill = Paint::Solid({});
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;
  float highlight = 0;
  std::vector<VectorShape> layers;

  void Configure(ComponentConfig& config) override;
  // The outline of the shape itself (not its layers) in world coordinates (a circle as a 32-gon).
  void WorldOutline(std::vector<Vector2>& out) const;
  // The untinted sprite in local coordinates: the shape, then its layers.
  VectorSprite Sprite() const;
  // The same into `out`, reusing its storage: drawing sprite after sprite allocates nothing.
  void Sprite(VectorSprite& out) const;
  // Equal for equal sprites (the tint aside), without building one: a key for drawn textures.
  std::uint64_t LookHash() const;
};

}  // namespace engine
