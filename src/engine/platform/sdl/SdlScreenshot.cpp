/*
 * Copies the renderer's current target into an RGBA image in memory and, for a file, hands that
 * image on to the PNG writer; a failed capture is passed back with its own message.
 */
#include "engine/platform/sdl/SdlScreenshot.h"

#include <SDL.h>


#include "engine/render/PngFile.h"

namespace engine {

Result<RgbaImage> SdlScreenshot::Capture(SDL_Renderer* sdl) {
  int w = 0, h = 0;
  if (!sdl || SDL_GetRendererOutputSize(sdl, &w, &h) != 0 || w <= 0 || h <= 0)
    return Result<RgbaImage>::Failure(std::string("no picture to read back: ") + SDL_GetError());
  RgbaImage image(w, h);
  // RGBA32 means the byte order R, G, B, A on any machine, so alpha is every fourth byte from
  // index 3, as the loop below expects.
  if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), static_cast<int>(image.Pitch())) != 0)
    return Result<RgbaImage>::Failure(std::string("the renderer's pixels could not be read: ") + SDL_GetError());
  // A window's back buffer may carry any alpha; what the player sees is opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

Result<void> SdlScreenshot::Write(SDL_Renderer* sdl, const std::filesystem::path& file) {
  auto image = Capture(sdl);
  if (!image) return Result<void>::Failure(image.Error());
  return PngFile::Write(file, *image);
}

}  // namespace engine
