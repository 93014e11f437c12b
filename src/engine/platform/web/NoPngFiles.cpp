// The browser build's cairo has the image surface only, without PNG: its screenshots (F12, a
// script's screenshot) are refused with a reason, and the page's own screenshots serve instead.
#include "engine/render/PngFile.h"

namespace engine {
namespace {

constexpr const char* kNoPng = "the browser build writes no PNG files (take the page's screenshot)";

}  // namespace

Result<std::vector<std::uint8_t>> PngFile::Encode(const RgbaImage&) {
  return Result<std::vector<std::uint8_t>>::Failure(kNoPng);
}
Result<void> PngFile::Write(const std::filesystem::path&, const RgbaImage&) { return Result<void>::Failure(kNoPng); }
Result<RgbaImage> PngFile::Decode(const std::vector<std::uint8_t>&) { return Result<RgbaImage>::Failure(kNoPng); }
Result<RgbaImage> PngFile::Read(const std::filesystem::path&) { return Result<RgbaImage>::Failure(kNoPng); }

}  // namespace engine
