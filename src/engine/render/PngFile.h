#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/RgbaImage.h"
#include "engine/storage/Result.h"

namespace engine {

// PNG files of RgbaImage pictures: screenshots out, reference pictures in (tests, tools).
class PngFile {
 public:
  // Encodes `image` as PNG. A screenshot is written with an atomic write, so a crash while writing
  // never leaves a truncated picture under the name.
  static Result<std::vector<std::uint8_t>> Encode(const RgbaImage& image);
  static Result<void> Write(const std::filesystem::path& file, const RgbaImage& image);

  static Result<RgbaImage> Decode(const std::vector<std::uint8_t>& bytes);
  static Result<RgbaImage> Read(const std::filesystem::path& file);
};

}  // namespace engine
