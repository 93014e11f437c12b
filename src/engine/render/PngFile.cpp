/*
 * Converts pictures to and from PNG through Cairo surfaces, with errors returned as Result values.
 * Write is Encode followed by an atomic write, and Read is a size-limited file read followed by
 * Decode. Cairo moves the bytes through two callbacks, one appending to a vector and one reading
 * from a cursor.
 */
#include "engine/render/PngFile.h"

#include <cairo.h>

#include <cstring>
#include <string>

#include "engine/render/CairoPixels.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

// The position in a borrowed byte vector, which must outlive the decoding call.
struct ReadCursor {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t TakeBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* cursor = static_cast<ReadCursor*>(closure);
  // `at` never passes the size, so the subtraction cannot wrap. A request for more than is left
  // fails whole and copies nothing: with 10 bytes left, asking for 12 is a read error.
  if (cursor->bytes->size() - cursor->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, cursor->bytes->data() + cursor->at, length);
  cursor->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Result<std::vector<std::uint8_t>> PngFile::Encode(const RgbaImage& image) {
  // The pixel count must match too: a 2x3 picture needs 8 * 3 = 24 bytes.
  if (image.Empty() || image.pixels.size() != image.Pitch() * static_cast<std::size_t>(image.height))
    return Result<std::vector<std::uint8_t>>::Failure("no picture to write (" + std::to_string(image.width) + "x" +
                                                      std::to_string(image.height) + ")");
  cairo_surface_t* surface = CairoPixels::ToSurface(image);
  if (!surface) return Result<std::vector<std::uint8_t>>::Failure("Cairo could not hold the picture");
  std::vector<std::uint8_t> bytes;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
  // Released before the status is looked at, so success and failure both free the surface.
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    return Result<std::vector<std::uint8_t>>::Failure(std::string("PNG encoding failed: ") +
                                                      cairo_status_to_string(status));
  return bytes;
}

Result<void> PngFile::Write(const std::filesystem::path& file, const RgbaImage& image) {
  auto bytes = Encode(image);
  if (!bytes) return Result<void>::Failure(file.string() + ": " + bytes.Error());
  return AtomicFile::Write(file, std::span<const std::uint8_t>(*bytes));
}

Result<RgbaImage> PngFile::Decode(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size test comes first, so memcmp never reads past the end of a short input.
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    return Result<RgbaImage>::Failure("not a PNG file");
  ReadCursor cursor{&bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(TakeBytes, &cursor);
  // Cairo reports failure through the surface's status, not a null pointer, and even an error
  // surface may be passed to destroy.
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return Result<RgbaImage>::Failure(std::string("damaged PNG file: ") + cairo_status_to_string(status));
  }
  RgbaImage image = CairoPixels::FromSurface(surface);
  cairo_surface_destroy(surface);
  if (image.Empty()) return Result<RgbaImage>::Failure("PNG file of an unsupported pixel format");
  return image;
}

Result<RgbaImage> PngFile::Read(const std::filesystem::path& file) {
  // Files are read with a limit of 64 MiB (64 * 2^20 bytes).
  auto bytes = AtomicFile::Read(file, 64u << 20);
  if (!bytes) return Result<RgbaImage>::Failure(bytes.Error());
  auto image = Decode(*bytes);
  // Decode knows only bytes, so the path is put in front of its message here.
  if (!image) return Result<RgbaImage>::Failure(file.string() + ": " + image.Error());
  return image;
}

}  // namespace engine
