#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/WidgetPainter.h"

namespace engine {

struct AdOverlay;
class Canvas;
class ShapeRenderer;
class World;

// Paints a frame of the world onto a canvas: the main camera's background, over it the gradient of
// every enabled material renderer that has a material, the particles of the enabled emitters, and
// the camera's view of the shapes (in sorting order, hierarchy order among equals), then the widgets in hierarchy order, so
// a later one is on top; an advertisement that shows covers all of it. Without a main camera only
// the widgets are drawn. Drawing changes no game state.
class Renderer {
 public:
  void Draw(const World& world, Canvas& canvas);

 private:
  void DrawAdvertisement(const AdOverlay& overlay, Canvas& canvas);

  // Kept between frames so that a steady frame allocates nothing here.
  // Each shape with its sorting order and its place in the hierarchy, so that a plain sort keeps
  // the hierarchy's order among equals (a stable sort would take a buffer from the heap each frame).
  struct Placed {
    int order;
    std::size_t place;
    const ShapeRenderer* shape;
  };
  std::vector<Placed> shapes_;
  std::vector<Vector2> outline_;
  std::vector<Vector2> box_;
  std::vector<ParticleEmitter::Particle> particles_;
  WidgetPainter widgets_;
};

}  // namespace engine
