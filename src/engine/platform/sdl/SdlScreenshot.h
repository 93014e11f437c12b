#pragma once

#include <filesystem>
#include <string>

#include "engine/render/RgbaImage.h"
#include "engine/storage/Result.h"

struct SDL_Renderer;

namespace engine {

// Screenshots of what the renderer drew: read back before the frame is presented, written as PNG.
class SdlScreenshot {
 public:
  // The pixels of the current render target, opaque.
  static Result<RgbaImage> Capture(SDL_Renderer* sdl);
  // Capture, then an atomic write of the PNG to `file`.
  static Result<void> Write(SDL_Renderer* sdl, const std::filesystem::path& file);
};

}  // namespace engine
