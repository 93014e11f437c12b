#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

// An object's look as its template made it: its local scale and the tint alpha of each of its own
// shape renderers. Effects that scale or fade an object work in multiples of this rest look, so
// that one template's sizes and colours stay the designers'.
class RestLook {
 public:
  // A pooled copy is built on the first frame but wakes at its first use, deep in a run: room made
  // at build time keeps that first use from allocating.
  void Reserve() {
    shapes_.reserve(kRoom);
    alpha_.reserve(kRoom);
  }
  void Capture(GameObject& object) {
    scale_ = object.GetTransform().LocalScale();
    shapes_.clear();
    object.GetComponents<ShapeRenderer>(shapes_);
    alpha_.clear();
    for (const ShapeRenderer* s : shapes_) alpha_.push_back(s->color.a);
  }
  // Every shape at `a` times its rest alpha.
  void Fade(float a) const {
    for (std::size_t i = 0; i < shapes_.size(); ++i) shapes_[i]->color.a = alpha_[i] * a;
  }
  // The rest scale times `s` across (depth untouched).
  Vector3 Scaled(float s) const { return {scale_.x * s, scale_.y * s, scale_.z}; }

 private:
  static constexpr std::size_t kRoom = 4;  // shape renderers an object usually has
  Vector3 scale_{1, 1, 1};
  std::vector<ShapeRenderer*> shapes_;
  std::vector<float> alpha_;
};

}  // namespace engine
