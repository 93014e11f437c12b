#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/VectorShape.h"

namespace engine {

// A 64-bit digest of how a sprite looks (FNV-1a over the bits of every field), so that a drawn
// texture can be found again for an equal look, and a changed look never reuses a stale one.
class LookHasher {
 public:
  void Add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (v >> (8 * i)) & 0xff;
      hash_ *= 1099511628211ull;
    }
  }
  void Add(float v) {
    if (v == 0) v = 0;  // -0 and 0 look the same
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
  }
  void Add(Vector2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(const Color& c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
  }
  void Add(const std::vector<Vector2>& points) {
    Add(static_cast<std::uint64_t>(points.size()));
    for (Vector2 p : points) Add(p);
  }
  void Add(const Paint& p) {
    Add(static_cast<std::uint64_t>(p.kind));
    if (p.kind == Paint::Kind::Solid) {
      Add(p.color);
      return;
    }
    Add(p.from);
    Add(p.to);
    Add(p.center);
    Add(p.radius);
    Add(static_cast<std::uint64_t>(p.stops.size()));
    for (const Paint::Stop& s : p.stops) {
      Add(s.offset);
      Add(s.color);
    }
  }
  void Add(const VectorShape& s) {
    Add(static_cast<std::uint64_t>(s.kind));
    Add(s.size);
    Add(s.radius);
    Add(s.cornerRadius);
    Add(s.points);
    Add(s.offset);
    Add(s.fill);
    Add(s.outlineColor);
    Add(s.outlineWidth);
    Add(s.highlight);
  }

  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace engine
