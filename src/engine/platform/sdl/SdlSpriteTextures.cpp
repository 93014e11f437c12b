#include "engine/platform/sdl/SdlSpriteTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRasterizer.h"
#include "engine/render/VectorShape.h"

namespace engine {
namespace {

// Mixed into a look's hash to keep its tinted or faded copies apart from its plain ones.
constexpr std::uint64_t kModulationSalt = 0x9e3779b97f4a7c15u;

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The colour of `paint` at `t` along its gradient, as the rasteriser spreads the stops: the first
// stop's colour before it, the last one's after it, straight in between.
Color GradientAt(const Paint& paint, float t) {
  const std::vector<Paint::Stop>& stops = paint.stops;
  if (t <= stops.front().offset) return stops.front().color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const Paint::Stop &a = stops[i - 1], &b = stops[i];
    if (t > b.offset) continue;
    const float f = b.offset > a.offset ? (t - a.offset) / (b.offset - a.offset) : 1;
    return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
            a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
  }
  return stops.back().color;
}

// The whole pixels around the float rectangle [x0, x1) by [y0, y1), a pixel more on each side for
// the renderer's rounding.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
  const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
  return {left, top, static_cast<int>(std::ceil(x1)) + 1 - left, static_cast<int>(std::ceil(y1)) + 1 - top};
}

}  // namespace

SdlSpriteTextures::SdlSpriteTextures(SDL_Renderer* sdl) : sdl_(sdl), cache_([this](Texture& t) { Release(t); }) {
  spares_.reserve(kSpareTextures);
  uprights_.reserve(kUprights);
}

SdlSpriteTextures::~SdlSpriteTextures() { Clear(); }

void SdlSpriteTextures::Release(Texture& texture) {
  if (!texture.texture) return;
  if (texture.side > 0 && spares_.size() < kSpareTextures) spares_.push_back({texture.texture, texture.side, frame_});
  else SDL_DestroyTexture(texture.texture);
  texture.texture = nullptr;
}

void SdlSpriteTextures::Clear() {
  cache_.Clear();
  for (const Spare& spare : spares_) SDL_DestroyTexture(spare.texture);
  spares_.clear();
}

void SdlSpriteTextures::EndFrame() {
  cache_.EndFrame();
  std::erase_if(spares_, [this](const Spare& spare) {
    if (frame_ - spare.since < SpriteCache<Texture>::MaxIdleTurnFrames) return false;
    SDL_DestroyTexture(spare.texture);
    return true;
  });
  for (Upright& upright : uprights_) {
    if (upright.pixelsPerUnit > 0 && frame_ - upright.lastUsed >= SpriteCache<Texture>::MaxIdleFrames) upright = Upright{};
  }
  ++frame_;
}

std::size_t SdlSpriteTextures::UprightCount() const {
  return static_cast<std::size_t>(std::count_if(uprights_.begin(), uprights_.end(),
                                                [](const Upright& u) { return !u.turner.Empty(); }));
}

std::size_t SdlSpriteTextures::UprightBytes() const {
  std::size_t bytes = 0;
  for (const Upright& upright : uprights_) bytes += upright.turner.Bytes();
  return bytes;
}

const SpriteTurner* SdlSpriteTextures::UprightOf(const ShapeRenderer& shape, float pixelsPerUnit) {
  const std::uint64_t look = shape.LookHash();
  for (Upright& upright : uprights_) {
    if (upright.look != look || upright.pixelsPerUnit != pixelsPerUnit) continue;
    upright.lastUsed = frame_;
    // An empty one stands for a look too large to keep.
    return upright.turner.Empty() ? nullptr : &upright.turner;
  }
  shape.Sprite(sprite_);
  const RasterSprite raster = SpriteRasterizer::Rasterize(sprite_, pixelsPerUnit, 0);
  const std::size_t bytes = raster.image.Empty() || raster.image.pixels.size() > kMaxUprightBytes
                                ? 0 : raster.image.pixels.size();
  auto oldest = [this](const Upright* except) {
    Upright* found = nullptr;
    for (Upright& upright : uprights_)
      if (&upright != except && upright.pixelsPerUnit > 0 && (!found || upright.lastUsed < found->lastUsed)) found = &upright;
    return found;
  };
  Upright* slot = nullptr;
  for (Upright& upright : uprights_)
    if (upright.pixelsPerUnit == 0) slot = &upright;
  if (!slot && uprights_.size() < kUprights) slot = &uprights_.emplace_back();
  if (!slot) slot = oldest(nullptr);
  *slot = Upright{};
  // The least recently used go while the kept pictures would pass the budget.
  while (UprightBytes() + bytes > kUprightBudget) {
    Upright* old = oldest(slot);
    if (!old) break;
    *old = Upright{};
  }
  slot->look = look;
  slot->pixelsPerUnit = pixelsPerUnit;
  slot->lastUsed = frame_;
  if (bytes == 0) return nullptr;
  slot->turner.Keep(raster);
  return &slot->turner;
}

std::size_t SdlSpriteTextures::MakeTurned(const ShapeRenderer& shape, float pixelsPerUnit, float degrees, Texture& out) {
  const SpriteTurner* turner = UprightOf(shape, pixelsPerUnit);
  if (!turner) return 0;
  turner->Turn(degrees, turned_);
  const RgbaImage& image = turned_.image;
  if (image.Empty()) return 0;
  const int side = turner->Side();
  SDL_Texture* texture = nullptr;
  for (std::size_t i = 0; i < spares_.size() && !texture; ++i) {
    if (spares_[i].side != side) continue;
    texture = spares_[i].texture;
    spares_[i] = spares_.back();
    spares_.pop_back();
  }
  if (!texture) {
    texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!texture) return 0;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  const SDL_Rect part{turned_.x, turned_.y, image.width, image.height};
  SDL_UpdateTexture(texture, &part, image.pixels.data(), static_cast<int>(image.Pitch()));
  out = {texture, image.width, image.height, turner->CentreX() - static_cast<float>(turned_.x),
         turner->CentreY() - static_cast<float>(turned_.y), turner->PixelsPerUnit(), turned_.x, turned_.y, side};
  return static_cast<std::size_t>(side) * side * 4;
}

bool SdlSpriteTextures::FillPlainBox(const ShapeRenderer& shape, const SpritePlacement& placement, Color tint,
                                     SDL_Rect* bounds) {
  // Read off the renderer's own fields: building its sprite would allocate for every sprite drawn.
  if (shape.shape != ShapeRenderer::Shape::Box || !shape.layers.empty() || shape.cornerRadius > 0 ||
      shape.outlineWidth > 0 || shape.highlight > 0 || std::fmod(placement.turnDegrees, 360.0f) != 0)
    return false;
  const Paint& fill = shape.fill;
  const bool flat = fill.kind == Paint::Kind::Solid || (fill.kind == Paint::Kind::Linear && fill.stops.size() == 1);
  const bool upright = fill.kind == Paint::Kind::Linear && fill.stops.size() > 1 && fill.from.x == fill.to.x &&
                       fill.from.y != fill.to.y;
  if (!flat && !upright) return false;
  struct {
    Vector2 size, offset;
  } box{shape.size, shape.offset};
  // Output pixels per local unit along each axis; negative for a mirrored object.
  const float kx = placement.unitsPerWorld * placement.scale.x, ky = placement.unitsPerWorld * placement.scale.y;
  const float left = placement.origin.x + (box.offset.x - box.size.x / 2) * kx;
  const float right = placement.origin.x + (box.offset.x + box.size.x / 2) * kx;
  const float top = placement.origin.y - (box.offset.y + box.size.y / 2) * ky;
  const float bottom = placement.origin.y - (box.offset.y - box.size.y / 2) * ky;
  const float x0 = std::min(left, right), x1 = std::max(left, right);
  const float y0 = std::min(top, bottom), y1 = std::max(top, bottom);
  if (!((x1 - x0) * (y1 - y0) >= kFilledBoxPixels) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return false;
  if (bounds) {
    *bounds = Around(x0, y0, x1, y1);
    return true;
  }

  // The shape's tint multiplies the fill, as it does a texture's pixels.
  auto tinted = [&](Color c) {
    return SDL_Color{Byte(c.r * tint.r), Byte(c.g * tint.g), Byte(c.b * tint.b), Byte(c.a * tint.a)};
  };
  auto fillRows = [&](float from, float to, SDL_Color c) {
    if (c.a == 0 || to <= from) return;
    SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    const SDL_FRect rows{x0, from, x1 - x0, to - from};
    SDL_RenderFillRectF(sdl_, &rows);
  };
  if (flat) {
    fillRows(y0, y1, tinted(fill.kind == Paint::Kind::Solid ? fill.color : fill.stops.front().color));
  } else {
    // Each run of rows of one colour is one rectangle.
    const int first = static_cast<int>(std::floor(y0)), end = static_cast<int>(std::ceil(y1));
    auto rowColour = [&](int row) {
      const float localY = (placement.origin.y - (static_cast<float>(row) + 0.5f)) / ky;
      return tinted(GradientAt(fill, (localY - fill.from.y) / (fill.to.y - fill.from.y)));
    };
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    int runStart = first;
    SDL_Color run = rowColour(first);
    for (int row = first + 1; row <= end; ++row) {
      const SDL_Color c = row < end ? rowColour(row) : SDL_Color{};
      if (row < end && same(c, run)) continue;
      fillRows(std::max(y0, static_cast<float>(runStart)), std::min(y1, static_cast<float>(row)), run);
      runStart = row;
      run = c;
    }
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  return true;
}

bool SdlSpriteTextures::Draw(const ShapeRenderer& shape, const SpritePlacement& placement) {
  return Place(shape, placement, shape.color, nullptr);
}

bool SdlSpriteTextures::Draw(const ShapeRenderer& shape, const SpritePlacement& placement, Color tint) {
  return Place(shape, placement, tint, nullptr);
}

bool SdlSpriteTextures::Bounds(const ShapeRenderer& shape, const SpritePlacement& placement, Color tint,
                               SDL_Rect& bounds) {
  bounds = {0, 0, 0, 0};
  return Place(shape, placement, tint, &bounds);
}

bool SdlSpriteTextures::Place(const ShapeRenderer& shape, const SpritePlacement& placement, Color tint,
                              SDL_Rect* bounds) {
  const Vector2 scale = placement.scale;
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  const float perWorld = placement.unitsPerWorld;
  if (tint.a <= 0 || sx == 0 || sy == 0 || !(perWorld > 0)) return true;
  // A mirrored object flips the texture inside its rectangle, which moves the origin pixel.
  const bool flipX = scale.x < 0, flipY = scale.y < 0;
  if (FillPlainBox(shape, placement, tint, bounds)) return true;

  // With the turn drawn into the texture the copy is not turned; a mirrored object turns the other
  // way inside its mirrored texture.
  // An unevenly scaled object is stretched along its own axes, before its turn: that only the
  // copy can do.
  const bool bake = bake_ && std::fabs(sx - sy) <= 0.01f * std::max(sx, sy);
  const float turn = placement.turnDegrees * (flipX != flipY ? -1.0f : 1.0f);
  const int turnStep = bake ? SpriteCache<Texture>::TurnStep(turn) : 0;
  // SDL's software renderer rebuilds a texture's blit (allocating as it does) whenever its copies
  // switch between tinted and plain or between faded and opaque: a look drawn both ways keeps a
  // texture for each.
  const Uint8 red = Byte(tint.r), green = Byte(tint.g), blue = Byte(tint.b), alpha = Byte(tint.a);
  std::uint64_t look = shape.LookHash();
  if (bake_) look ^= kModulationSalt * static_cast<std::uint64_t>(((red & green & blue) != 255) + 2 * (alpha != 255));
  Texture* drawn = cache_.Get(look, perWorld, std::max(sx, sy), turnStep,
                              [&](float pixelsPerUnit, float degrees, Texture& out) -> std::size_t {
    if (degrees != 0)
      if (const std::size_t bytes = MakeTurned(shape, pixelsPerUnit, degrees, out)) return bytes;
    shape.Sprite(sprite_);
    const RasterSprite raster = SpriteRasterizer::Rasterize(sprite_, pixelsPerUnit, degrees);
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
    out = {texture, raster.image.width, raster.image.height, raster.originX, raster.originY, raster.pixelsPerUnit, 0, 0, 0};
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
  if (bounds && bake && !flipX && !flipY) {
    const float x = std::round(px - drawn->originX), y = std::round(py - drawn->originY);
    *bounds = Around(x, y, x + static_cast<float>(drawn->width), y + static_cast<float>(drawn->height));
    return true;
  }
  if (bounds) {
    // Turned about the origin pixel: within the circle through the rectangle's farthest corner.
    const float w = static_cast<float>(drawn->width) * kx, h = static_cast<float>(drawn->height) * ky;
    const float reach = std::sqrt(std::max(ox * kx, w - ox * kx) * std::max(ox * kx, w - ox * kx) +
                                  std::max(oy * ky, h - oy * ky) * std::max(oy * ky, h - oy * ky));
    *bounds = Around(px - reach, py - reach, px + reach, py + reach);
    return true;
  }
  const SDL_Rect part{drawn->srcX, drawn->srcY, drawn->width, drawn->height};
  SDL_SetTextureColorMod(drawn->texture, red, green, blue);
  SDL_SetTextureAlphaMod(drawn->texture, alpha);
  if (bake && !flipX && !flipY) {
    // Drawn at its size and turn: a plain copy of every pixel, the origin pixel on the placement.
    const float w = static_cast<float>(drawn->width), h = static_cast<float>(drawn->height);
    const SDL_FRect plain{std::round(px - drawn->originX), std::round(py - drawn->originY), w, h};
    return SDL_RenderCopyF(sdl_, drawn->texture, &part, &plain) == 0;
  }
  const SDL_FRect dst{px - ox * kx, py - oy * ky, static_cast<float>(drawn->width) * kx,
                      static_cast<float>(drawn->height) * ky};
  const SDL_FPoint centre{ox * kx, oy * ky};
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // The world turns counter-clockwise with y up; SDL turns clockwise with y down: the same sense on
  // the screen, opposite signs.
  const double angle = bake ? 0.0 : -static_cast<double>(placement.turnDegrees);
  return SDL_RenderCopyExF(sdl_, drawn->texture, &part, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip)) == 0;
}

}  // namespace engine
