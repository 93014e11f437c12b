#include "engine/platform/sdl/SdlSpriteTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRasterizer.h"

namespace engine {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SdlSpriteTextures::SdlSpriteTextures(SDL_Renderer* sdl)
    : sdl_(sdl), cache_([](Texture& t) {
        if (t.texture) SDL_DestroyTexture(t.texture);
      }) {}

SdlSpriteTextures::~SdlSpriteTextures() = default;

bool SdlSpriteTextures::Draw(const ShapeRenderer& shape, const SpritePlacement& placement) {
  const Vector2 scale = placement.scale;
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  const float perWorld = placement.unitsPerWorld;
  if (shape.color.a <= 0 || sx == 0 || sy == 0 || !(perWorld > 0)) return true;
  // A mirrored object flips the texture inside its rectangle, which moves the origin pixel.
  const bool flipX = scale.x < 0, flipY = scale.y < 0;

  // With the turn drawn into the texture the copy is not turned; a mirrored object turns the other
  // way inside its mirrored texture.
  // An unevenly scaled object is stretched along its own axes, before its turn: that only the
  // copy can do.
  const bool bake = bakeTurns_ && std::fabs(sx - sy) <= 0.01f * std::max(sx, sy);
  const float turn = placement.turnDegrees * (flipX != flipY ? -1.0f : 1.0f);
  const int turnStep = bake ? SpriteCache<Texture>::TurnStep(turn) : 0;
  Texture* drawn = cache_.Get(shape.LookHash(), perWorld, std::max(sx, sy), turnStep,
                              [&](float pixelsPerUnit, float degrees, Texture& out) -> std::size_t {
    const RasterSprite raster = SpriteRasterizer::Rasterize(shape.Sprite(), pixelsPerUnit, degrees);
    if (raster.image.Empty()) return 0;
    SDL_Texture* texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             raster.image.width, raster.image.height);
    if (!texture) {
      static bool told = false;
      if (!told) Log::Error(std::string("A sprite texture could not be made: ") + SDL_GetError());
      told = true;
      return 0;
    }
    SDL_UpdateTexture(texture, nullptr, raster.image.pixels.data(), static_cast<int>(raster.image.Pitch()));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    out = {texture, raster.image.width, raster.image.height, raster.originX, raster.originY, raster.pixelsPerUnit};
    return raster.image.pixels.size();
  });
  if (!drawn) return false;

  // The texture was drawn at `drawn->pixelsPerUnit`; it shows at the placement's scale, which
  // differs by at most a size step.
  const float kx = perWorld * sx / drawn->pixelsPerUnit;
  const float ky = perWorld * sy / drawn->pixelsPerUnit;
  const float ox = flipX ? static_cast<float>(drawn->width) - drawn->originX : drawn->originX;
  const float oy = flipY ? static_cast<float>(drawn->height) - drawn->originY : drawn->originY;
  const float px = placement.origin.x, py = placement.origin.y;
  const SDL_FRect dst{px - ox * kx, py - oy * ky, static_cast<float>(drawn->width) * kx,
                      static_cast<float>(drawn->height) * ky};
  const SDL_FPoint centre{ox * kx, oy * ky};
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_SetTextureColorMod(drawn->texture, Byte(shape.color.r), Byte(shape.color.g), Byte(shape.color.b));
  SDL_SetTextureAlphaMod(drawn->texture, Byte(shape.color.a));
  // The world turns counter-clockwise with y up; SDL turns clockwise with y down: the same sense on
  // the screen, opposite signs.
  const double angle = bake ? 0.0 : -static_cast<double>(placement.turnDegrees);
  return SDL_RenderCopyExF(sdl_, drawn->texture, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip)) == 0;
}

}  // namespace engine
