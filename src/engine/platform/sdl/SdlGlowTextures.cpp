/*
 * Draws soft round glows by copying cached white textures. Draw rounds the radius and asks Dot for
 * that size, which is built on first use and kept in dots_, then tints the shared texture right
 * before the copy. Clear empties the cache, after which later draws build their dots anew.
 */
#include "engine/platform/sdl/SdlGlowTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

SdlGlowTextures::~SdlGlowTextures() { Clear(); }

void SdlGlowTextures::Clear() {
  for (SDL_Texture* t : dots_)
    if (t) SDL_DestroyTexture(t);
  dots_.clear();
}

// White, its alpha falling straight from the centre pixel's to nothing at `radius` pixels out.
SDL_Texture* SdlGlowTextures::Dot(int radius) {
  if (static_cast<std::size_t>(radius) < dots_.size() && dots_[static_cast<std::size_t>(radius)])
    return dots_[static_cast<std::size_t>(radius)];
  const int side = 2 * radius + 1;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(static_cast<float>(x - radius), static_cast<float>(y - radius));
      // At radius 4, a pixel 2 out gets 0.5, stored as alpha 128; the square's corners lie past
      // the radius and clamp to 0.
      const float a = std::clamp(1 - d / static_cast<float>(radius), 0.0f, 1.0f);
      const auto alpha = static_cast<std::uint32_t>(a * 255.0f + 0.5f);
      pixels[static_cast<std::size_t>(y * side + x)] = 0x00ffffffu | (alpha << 24);
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
  // Nothing is cached on failure, so the next call tries again.
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), side * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
  if (dots_.size() <= static_cast<std::size_t>(radius)) dots_.resize(static_cast<std::size_t>(radius) + 1, nullptr);
  dots_[static_cast<std::size_t>(radius)] = texture;
  return texture;
}

bool SdlGlowTextures::Draw(float x, float y, float radius, unsigned char r, unsigned char g, unsigned char b,
                           unsigned char alpha) {
  // Written as a negated test so that a NaN radius is refused too.
  if (!(radius <= static_cast<float>(kMaxRadius))) return false;
  const int whole = std::max(1, static_cast<int>(std::lround(radius)));
  SDL_Texture* dot = Dot(whole);
  if (!dot) return false;
  SDL_SetTextureColorMod(dot, r, g, b);
  SDL_SetTextureAlphaMod(dot, alpha);
  const float side = static_cast<float>(2 * whole + 1);
  // Whole-pixel corners keep the copy 1:1: x = 10.4 with radius 3 covers pixels 7 to 13, centred
  // on 10.
  const SDL_FRect dst{std::round(x) - static_cast<float>(whole), std::round(y) - static_cast<float>(whole), side, side};
  return SDL_RenderCopyF(sdl_, dot, nullptr, &dst) == 0;
}

}  // namespace engine
