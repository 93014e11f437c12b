#pragma once

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Soft round dots for SDL's software renderer, one texture per whole pixel radius, copied 1:1 with
// additive blending and tinted by the copy: the renderer blends a shaded triangle through a scratch
// surface of its own, so a glow drawn as a fan of triangles costs ten surfaces a dot, a frame.
class SdlGlowTextures {
 public:
  // Dots larger than this many pixels across are left to the caller (a fan of triangles).
  static constexpr int kMaxRadius = 96;

  explicit SdlGlowTextures(SDL_Renderer* sdl) : sdl_(sdl) {}
  ~SdlGlowTextures();
  SdlGlowTextures(const SdlGlowTextures&) = delete;
  SdlGlowTextures& operator=(const SdlGlowTextures&) = delete;

  // Adds a dot centred on (x, y) in output pixels, `radius` pixels to the rim (rounded to a whole
  // pixel, at least one), of colour (r, g, b) scaled by `alpha` at the centre and fading straight
  // to nothing at the rim. False when the dot is too large or no texture could be made.
  bool Draw(float x, float y, float radius, unsigned char r, unsigned char g, unsigned char b, unsigned char alpha);
  // After the renderer lost its textures (a device reset).
  void Clear();

 private:
  SDL_Texture* Dot(int radius);

  SDL_Renderer* sdl_;
  std::vector<SDL_Texture*> dots_;  // by radius; null where not made yet
};

}  // namespace engine
