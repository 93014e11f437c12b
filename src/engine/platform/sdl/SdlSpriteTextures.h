#pragma once

#include "engine/core/Math.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpritePlacement.h"
#include "engine/render/VectorShape.h"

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
  void EndFrame() { cache_.EndFrame(); }
  // After the renderer lost its textures (a device reset).
  void Clear() { cache_.Clear(); }
  std::size_t TextureCount() const { return cache_.Size(); }
  // The textures kept beyond a frame's own, in bytes (SpriteCache::SetMaxBytes).
  void SetBudget(std::size_t bytes) { cache_.SetMaxBytes(bytes); }
  std::size_t TextureBytes() const { return cache_.Bytes(); }

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    float originX = 0, originY = 0;
    float pixelsPerUnit = 1;
  };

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
  SpriteCache<Texture> cache_;
  VectorSprite sprite_;  // the look being rasterised, its storage kept from one to the next
};

}  // namespace engine
