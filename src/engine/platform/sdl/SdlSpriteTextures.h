#pragma once

#include "engine/core/Math.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpritePlacement.h"
#include "engine/render/SpriteTurner.h"
#include "engine/render/VectorShape.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class ShapeRenderer;

// Draws shape sprites through SDL's renderer: each look is rasterised once (anti-aliased, at about
// the size it shows) into a texture, which is then copied each frame moved, turned, scaled, tinted
// by the shape's colour and faded by its alpha.
class SdlSpriteTextures {
 public:
  explicit SdlSpriteTextures(SDL_Renderer* sdl);

  // Draws turned and scaled sprites into textures of their own, in steps of
  // SpriteCache::TurnStepDegrees and of SpriteCache::FineStepsPerOctave, and copies them 1:1,
  // unturned and unstretched: SDL's software renderer turns a copy five times slower than it makes a
  // plain one, and for every turned or stretched copy makes (and maps, when large) a scratch surface.
  // A mirrored sprite is still flipped by the copy. Off by default (a GPU turns and stretches copies
  // for nothing).
  void SetBakeTurnsAndSizes(bool bake) {
    bake_ = bake;
    cache_.SetStepsPerOctave(bake ? SpriteCache<Texture>::FineStepsPerOctave : SpriteCache<Texture>::StepsPerOctave);
  }
  ~SdlSpriteTextures();
  SdlSpriteTextures(const SdlSpriteTextures&) = delete;
  SdlSpriteTextures& operator=(const SdlSpriteTextures&) = delete;

  // Plain boxes at least this many pixels large (a texture of 64 KB) are filled, not rasterised
  // (see FillPlainBox); at that size a hard edge instead of an anti-aliased one does not show.
  static constexpr float kFilledBoxPixels = 128 * 128;

  // Draws `shape` at `placement`, in output pixels. False when nothing could be drawn (no texture:
  // the caller may fall back to a flat polygon). A fully transparent or zero-scaled shape is not
  // drawn and counts as drawn.
  bool Draw(const ShapeRenderer& shape, const SpritePlacement& placement);
  // The same in `tint` instead of the shape's colour (a look shared by several widgets is tinted
  // for each as it is drawn).
  bool Draw(const ShapeRenderer& shape, const SpritePlacement& placement, Color tint);
  // Paints nothing: `bounds` gets every output pixel that Draw with the same arguments may touch
  // (empty when it would draw nothing), its texture made if it was not. False where Draw would be.
  bool Bounds(const ShapeRenderer& shape, const SpritePlacement& placement, Color tint, SDL_Rect& bounds);
  // Once per frame, after drawing: textures of looks unused for a while go.
  void EndFrame();
  // After the renderer lost its textures (a device reset).
  void Clear();
  std::size_t TextureCount() const { return cache_.Size(); }
  // The textures kept beyond a frame's own, in bytes (SpriteCache::SetMaxBytes).
  void SetBudget(std::size_t bytes) { cache_.SetMaxBytes(bytes); }
  std::size_t TextureBytes() const { return cache_.Bytes(); }
  // Upright pictures kept to turn from, and their bytes.
  std::size_t UprightCount() const;
  std::size_t UprightBytes() const;

  // Turned looks are turned from an upright picture kept for each (see SpriteTurner), at most
  // this many of them and this many bytes together; a look larger than kMaxUprightBytes is
  // rasterised at each turn step instead. An upright picture unused for
  // SpriteCache::MaxIdleFrames frames goes.
  static constexpr std::size_t kUprights = 16;
  static constexpr std::size_t kMaxUprightBytes = 256u << 10;
  static constexpr std::size_t kUprightBudget = 1u << 20;
  // Textures of turn steps let go are kept, up to this many and for SpriteCache::MaxIdleTurnFrames
  // frames, for the next steps of the same looks: every turn of a look fits the same square.
  static constexpr std::size_t kSpareTextures = 32;

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    // The part of the texture that shows: [srcX, srcX + width) by [srcY, srcY + height).
    int width = 0, height = 0;
    float originX = 0, originY = 0;
    float pixelsPerUnit = 1;
    int srcX = 0, srcY = 0;
    int side = 0;  // a turned look's square texture (it may serve another turn); 0: any other
  };
  struct Upright {
    std::uint64_t look = 0;
    float pixelsPerUnit = 0;
    unsigned lastUsed = 0;
    SpriteTurner turner;
  };
  struct Spare {
    SDL_Texture* texture;
    int side;
    unsigned since;
  };

  // The texture of `shape` turned by `degrees` at `pixelsPerUnit`, turned from its kept upright
  // picture; its bytes, 0 when the look is too large to keep upright (or nothing could be made).
  std::size_t MakeTurned(const ShapeRenderer& shape, float pixelsPerUnit, float degrees, Texture& out);
  // The kept upright picture of `shape` at `pixelsPerUnit`, rasterised when it was not kept;
  // null when it would pass kMaxUprightBytes.
  const SpriteTurner* UprightOf(const ShapeRenderer& shape, float pixelsPerUnit);
  // A texture let go by the cache: a turned look's is kept for the next one of its side.
  void Release(Texture& texture);

  // A big plain box (no corners, outline or gloss, filled flat or with a gradient from top to
  // bottom), not turned, is filled row by row instead: a backdrop that fills the screen would
  // otherwise hold a texture of the whole screen, 2 MB at 540 x 960, and need three times that
  // while it is rasterised. False when `shape` is not such a box.
  // With `bounds`, only the box's pixels are found.
  bool FillPlainBox(const ShapeRenderer& shape, const SpritePlacement& placement, Color tint, SDL_Rect* bounds);
  // Draw, or with `bounds` only Bounds.
  bool Place(const ShapeRenderer& shape, const SpritePlacement& placement, Color tint, SDL_Rect* bounds);

  SDL_Renderer* sdl_;
  bool bake_ = false;
  unsigned frame_ = 0;
  std::vector<Spare> spares_;      // declared before the cache, which hands its textures here
  std::vector<Upright> uprights_;  // at most kUprights
  SpriteCache<Texture> cache_;
  VectorSprite sprite_;  // the look being rasterised, its storage kept from one to the next
  SpriteTurner::Turned turned_;  // the turn being made, its storage kept from one to the next
};

}  // namespace engine
