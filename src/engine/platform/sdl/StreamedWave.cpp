/*
 * Gives SDL a seekable, read-only WAV file whose samples are made on demand from a SampleStream.
 * Open allocates the RWops, sets its callbacks and hangs a WaveFile on its data1 pointer, where
 * the size, seek, read and close callbacks find it again. A seek just moves a byte position; a
 * read takes header bytes from an array and sample bytes from a block, refilled from the stream
 * when the position leaves it. Close frees both objects, so the RWops must not be used afterwards.
 */
#include "engine/platform/sdl/StreamedWave.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace engine {
namespace {

constexpr std::size_t kHeaderBytes = 44;
// Samples synthesised at a time: the music player reads a few kilobytes a call, and a read that
// starts in the middle of a sample finds it here.
constexpr std::size_t kBlockSamples = 4096;

// Low byte first whatever the machine's own order, as RIFF wants it: 0x0102 in two bytes becomes
// 02 01.
void PutLE(std::uint8_t* at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct WaveFile {
  explicit WaveFile(std::unique_ptr<SampleStream> s) : stream(std::move(s)) {
    const auto dataBytes = static_cast<std::uint32_t>(stream->Length() * 2);
    const auto rate = static_cast<std::uint32_t>(stream->SampleRate());
    std::uint8_t* h = header.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own eight leading bytes: 36 more of header plus the data, so
    // 100 samples give 236.
    PutLE(h + 4, 36 + dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLE(h + 16, 16, 4);
    PutLE(h + 20, 1, 2);  // PCM
    PutLE(h + 22, 1, 2);  // mono
    PutLE(h + 24, rate, 4);
    PutLE(h + 28, rate * 2, 4);
    PutLE(h + 32, 2, 2);
    PutLE(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    PutLE(h + 40, dataBytes, 4);
  }

  Sint64 Size() const { return static_cast<Sint64>(kHeaderBytes + stream->Length() * 2); }

  // The byte of the data part at `offset`.
  std::uint8_t DataByte(std::size_t offset) {
    const std::size_t sample = offset / 2;
    // blockLength starts at 0, so the first data byte fills the block. A refill starts at the
    // wanted sample, so going back even one sample before the block synthesises again.
    if (sample < blockStart || sample >= blockStart + blockLength) {
      stream->Seek(sample);
      blockStart = sample;
      blockLength = stream->Read(block.data(), block.size());
    }
    // Unsigned keeps the bit pattern of a negative sample: -2 is 0xFFFE, sent as FE at the even
    // offset and FF at the odd one.
    const auto value = static_cast<std::uint16_t>(block[sample - blockStart]);
    return static_cast<std::uint8_t>(offset % 2 ? value >> 8 : value & 0xff);
  }

  std::size_t Read(std::uint8_t* out, std::size_t bytes) {
    const auto size = static_cast<std::size_t>(Size());
    const auto at = static_cast<std::size_t>(position);
    // SeekIn lets the position pass the end, where size - at would wrap round to a huge count.
    bytes = at >= size ? 0 : std::min(bytes, size - at);
    for (std::size_t i = 0; i < bytes; ++i) {
      const std::size_t offset = at + i;
      out[i] = offset < kHeaderBytes ? header[offset] : DataByte(offset - kHeaderBytes);
    }
    position += static_cast<Sint64>(bytes);
    return bytes;
  }

  std::unique_ptr<SampleStream> stream;
  std::array<std::uint8_t, kHeaderBytes> header{};
  Sint64 position = 0;
  std::array<std::int16_t, kBlockSamples> block{};
  std::size_t blockStart = 0, blockLength = 0;
};

WaveFile& FileOf(SDL_RWops* context) { return *static_cast<WaveFile*>(context->hidden.unknown.data1); }

Sint64 SizeOf(SDL_RWops* context) { return FileOf(context).Size(); }

Sint64 SeekIn(SDL_RWops* context, Sint64 offset, int whence) {
  WaveFile& file = FileOf(context);
  Sint64 to = offset;
  if (whence == RW_SEEK_CUR) to += file.position;
  else if (whence == RW_SEEK_END) to += file.Size();
  else if (whence != RW_SEEK_SET) return SDL_SetError("StreamedWave: unknown seek origin");
  if (to < 0) return SDL_SetError("StreamedWave: seek before the start");
  // Only the reading synthesises: a seek past the samples to look for chunks after them is free.
  file.position = to;
  return to;
}

size_t ReadFrom(SDL_RWops* context, void* out, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  WaveFile& file = FileOf(context);
  // Whole objects only, as a file read would return them.
  const Sint64 left = std::max<Sint64>(0, file.Size() - file.position);
  // Rounds down: with 10 bytes left and objects of 4, two are read and the last 2 bytes stay
  // unread.
  count = std::min(count, static_cast<size_t>(left) / size);
  return file.Read(static_cast<std::uint8_t*>(out), size * count) / size;
}

size_t WriteTo(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("StreamedWave: the file is read-only");
  return 0;
}

int Close(SDL_RWops* context) {
  delete static_cast<WaveFile*>(context->hidden.unknown.data1);
  SDL_FreeRW(context);
  return 0;
}

}  // namespace

SDL_RWops* StreamedWave::Open(std::unique_ptr<SampleStream> stream) {
  // The stream is held by value, so it is freed on the failing returns too.
  if (!stream) return nullptr;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->size = SizeOf;
  rw->seek = SeekIn;
  rw->read = ReadFrom;
  rw->write = WriteTo;
  rw->close = Close;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = new WaveFile(std::move(stream));
  return rw;
}

}  // namespace engine
