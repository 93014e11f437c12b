#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Rasterised sprites kept as textures (any handle type), one per look, display scale, object size
// step and, for renderers that turn copies slowly, turn step; so each is drawn once and then only
// copied. A texture unused for `MaxIdleFrames` frames is let go (a turn step after
// `MaxIdleTurnFrames`: a turning object leaves its steps behind, and a step drawn again costs
// less than hundreds of steps kept), and the least recently used go first whenever the textures
// together pass the budget: a pool of changing looks, a window being resized or an obstacle
// turning through every angle never piles up. The budget is the owner's to set
// (SetMaxBytes): a screenful of pixels keeps a frame's sprites and the recent past's (an effect
// that grows through dozens of size steps in half a second, played again soon) without holding on
// to every size the effects of the last few seconds passed through.
template <class Texture>
class SpriteCache {
 public:
  static constexpr unsigned MaxIdleFrames = 300;
  static constexpr unsigned MaxIdleTurnFrames = 8;
  // The budget until the owner sets one.
  static constexpr std::size_t MaxBytes = 16u << 20;
  // Turns are drawn in steps of this many degrees where a renderer wants them drawn turned.
  static constexpr float TurnStepDegrees = 2;

  // Object scales come in steps of a quarter octave (19 %) by default: a sprite that grows smoothly
  // is redrawn a few times, never every frame, and is never stretched by more than 9 % from its
  // drawn size. Scale 1 is a step of its own, so a sprite at its own size is drawn at exactly the
  // display's scale and copied 1:1, sharp. A renderer that copies textures only 1:1 without cost
  // asks for finer steps (FineStepsPerOctave: at most 2.2 % off the asked size, shown unstretched).
  static constexpr int StepsPerOctave = 4;
  static constexpr int FineStepsPerOctave = 16;
  static int ScaleStep(float scale, int perOctave = StepsPerOctave) {
    if (!(scale > 0) || !std::isfinite(scale)) return INT_MIN;
    return static_cast<int>(std::lround(std::log2(scale) * static_cast<float>(perOctave)));
  }
  static float StepScale(int step, int perOctave = StepsPerOctave) {
    return std::exp2(static_cast<float>(step) / static_cast<float>(perOctave));
  }
  // 0 .. 179 for any angle in degrees; 0 for one that is not finite.
  static int TurnStep(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    const int steps = static_cast<int>(360 / TurnStepDegrees);
    const int step = static_cast<int>(std::lround(std::fmod(degrees, 360.0f) / TurnStepDegrees)) % steps;
    return step < 0 ? step + steps : step;
  }

  explicit SpriteCache(std::function<void(Texture&)> destroy) : destroy_(std::move(destroy)) {}
  // Scale steps of 1 / `perOctave` octave from now on; the textures made in other steps go.
  void SetStepsPerOctave(int perOctave) {
    if (perOctave == perOctave_ || perOctave <= 0) return;
    Clear();
    perOctave_ = perOctave;
  }
  // Textures beyond `bytes` that were not used in the frame go at its end, least recently used
  // first.
  void SetMaxBytes(std::size_t bytes) { maxBytes_ = bytes; }
  std::size_t MaxBytesKept() const { return maxBytes_; }
  ~SpriteCache() { Clear(); }
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The texture of `look` for a display of `pixelsPerUnit`, an object of `scale` and a turn step
  // (0: not turned), made on first use by `make(pixelsPerUnit × StepScale(ScaleStep(scale)) (in this
  // cache's steps),
  // turnStep × TurnStepDegrees, texture)`, which returns the texture's size in bytes, 0 when it
  // could not make one (nothing is kept then).
  template <class Make>
  Texture* Get(std::uint64_t look, float pixelsPerUnit, float scale, int turnStep, Make&& make) {
    const int step = ScaleStep(scale, perOctave_);
    const Key key{look, pixelsPerUnit, step, turnStep};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
      Entry entry;
      entry.bytes = make(pixelsPerUnit * StepScale(step, perOctave_), static_cast<float>(turnStep) * TurnStepDegrees, entry.texture);
      if (entry.bytes == 0) return nullptr;
      bytes_ += entry.bytes;
      it = entries_.emplace(key, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second.texture;
  }

  // Ends a frame: textures idle for too long go, then the least recently used while over budget.
  // Those used in this frame stay whatever the budget.
  void EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      const unsigned idle = frame_ - it->second.lastUsed;
      it = idle >= (it->first.turn != 0 ? MaxIdleTurnFrames : MaxIdleFrames) ? Erase(it) : std::next(it);
    }
    if (bytes_ > maxBytes_) {
      // Idle turn steps go first, then the rest, the least recently used first: an obstacle that
      // turns leaves a step behind nearly every frame and seldom comes back to it, where a look
      // idle for a while (gold, an effect) is drawn again when the next one comes into view.
      // Kept from frame to frame: a cache at its budget passes it often, and should not allocate
      // each time it does.
      std::vector<std::pair<unsigned, Key>>& byAge = byAge_;
      byAge.clear();
      for (const auto& [key, entry] : entries_)
        if (entry.lastUsed != frame_) byAge.emplace_back(entry.lastUsed, key);
      std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) {
        return (a.second.turn == 0) != (b.second.turn == 0) ? a.second.turn != 0 : a.first < b.first;
      });
      for (const auto& [age, key] : byAge) {
        if (bytes_ <= maxBytes_) break;
        Erase(entries_.find(key));
      }
    }
    ++frame_;
  }

  void Clear() {
    for (auto& [key, entry] : entries_) destroy_(entry.texture);
    entries_.clear();
    bytes_ = 0;
  }
  std::size_t Size() const { return entries_.size(); }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Key {
    std::uint64_t look;
    float pixelsPerUnit;
    int step;
    int turn;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>()(k.look ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.step)) << 20) ^
                                        (static_cast<std::uint64_t>(k.turn) << 40)) ^
             std::hash<float>()(k.pixelsPerUnit);
    }
  };
  struct Entry {
    Texture texture{};
    std::size_t bytes = 0;
    unsigned lastUsed = 0;
  };
  using Iterator = typename std::unordered_map<Key, Entry, KeyHash>::iterator;

  Iterator Erase(Iterator it) {
    destroy_(it->second.texture);
    bytes_ -= it->second.bytes;
    return entries_.erase(it);
  }

  std::function<void(Texture&)> destroy_;
  int perOctave_ = StepsPerOctave;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::size_t bytes_ = 0;
  std::size_t maxBytes_ = MaxBytes;
  std::vector<std::pair<unsigned, Key>> byAge_;  // EndFrame's, its storage kept
  unsigned frame_ = 0;
};

}  // namespace engine
