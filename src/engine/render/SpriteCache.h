#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

namespace engine {

// Rasterised sprites kept as textures (any handle type), one per look, display scale and object
// size step, so that each look is drawn once and then only copied. A texture not used for
// `MaxIdleFrames` frames is let go, so that a pool of changing looks, or the sizes of a window being
// resized, do not pile up.
template <class Texture>
class SpriteCache {
 public:
  static constexpr unsigned MaxIdleFrames = 300;
  // Object scales come in steps of a quarter octave (19 %): a sprite that grows smoothly is redrawn
  // a few times, never every frame, and is never stretched by more than 9 % from its drawn size.
  // Scale 1 is a step of its own, so a sprite at its own size is drawn at exactly the display's
  // scale and copied 1:1, sharp.
  static int ScaleStep(float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return INT32_MIN;
    return static_cast<int>(std::lround(std::log2(scale) * 4));
  }
  static float StepScale(int step) { return std::exp2(static_cast<float>(step) / 4); }

  explicit SpriteCache(std::function<void(Texture&)> destroy) : destroy_(std::move(destroy)) {}
  ~SpriteCache() { Clear(); }
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The texture of `look` for a display of `pixelsPerUnit` and an object of `scale`, made by
  // `make(pixelsPerUnit × StepScale(ScaleStep(scale)), texture)` on first use. `make` returns false
  // when it could not make one; nothing is kept then.
  template <class Make>
  Texture* Get(std::uint64_t look, float pixelsPerUnit, float scale, Make&& make) {
    const int step = ScaleStep(scale);
    const Key key{look, pixelsPerUnit, step};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
      Entry entry;
      if (!make(pixelsPerUnit * StepScale(step), entry.texture)) return nullptr;
      it = entries_.emplace(key, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second.texture;
  }

  // Ends a frame: textures idle for too long go.
  void EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (frame_ - it->second.lastUsed > MaxIdleFrames) {
        destroy_(it->second.texture);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Clear() {
    for (auto& [key, entry] : entries_) destroy_(entry.texture);
    entries_.clear();
  }
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Key {
    std::uint64_t look;
    float pixelsPerUnit;
    int step;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>()(k.look * 31 + static_cast<std::uint64_t>(k.step)) ^
             std::hash<float>()(k.pixelsPerUnit);
    }
  };
  struct Entry {
    Texture texture{};
    unsigned lastUsed = 0;
  };

  std::function<void(Texture&)> destroy_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  unsigned frame_ = 0;
};

}  // namespace engine
