#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Mono 16-bit samples made as they are read, for a player that pulls a long piece a block at a
// time. Reading is sequential; a seek back may cost a start from the beginning.
class SampleStream {
 public:
  virtual ~SampleStream() = default;

  virtual std::size_t Length() const = 0;
  virtual int SampleRate() const = 0;
  // The next samples, at most `count` of them, into `out`; how many were written (fewer at the
  // end, 0 there).
  virtual std::size_t Read(std::int16_t* out, std::size_t count) = 0;
  // To `sample`, kept within the length.
  virtual void Seek(std::size_t sample) = 0;
};

}  // namespace engine
