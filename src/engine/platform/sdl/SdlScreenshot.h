#pragma once

#include <ctime>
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

  // A new file name in `directory` for a screenshot taken at `when`: "screenshot-20261224-142501.png",
  // then "-2", "-3" ... when that is taken.
  static std::filesystem::path NextFile(const std::filesystem::path& directory, std::time_t when);
};

}  // namespace engine
