#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Transform;

// Where a sprite lands on a canvas: the canvas point of its local origin, the canvas units one world
// unit covers (the same for every sprite of a frame), the object's scale along its own x and y
// (negative where it is mirrored), and its turn in degrees, counter-clockwise as seen. Canvas
// units grow right and down.
struct SpritePlacement {
  Vector2 origin{};
  float unitsPerWorld = 1;
  Vector2 scale{1, 1};
  float turnDegrees = 0;

  // On the reference screen (screen units), as the camera sees the object; `screenHeight` is the
  // reference screen's height.
  static SpritePlacement OnScreen(const Transform& transform, const Camera& camera, float screenHeight);
  // The same placement on a canvas `scale` times as large, moved by `offset`.
  SpritePlacement Scaled(float scale, Vector2 offset) const {
    return {origin * scale + offset, unitsPerWorld * scale, this->scale, turnDegrees};
  }
};

}  // namespace engine
