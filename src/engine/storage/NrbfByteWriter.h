#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "engine/storage/NrbfTypes.h"

namespace engine {

// Appends the primitives of MS-NRBF to a byte buffer: bytes, little-endian 32-bit integers and
// length-prefixed UTF-8 strings. For writers that know their records' layout in advance.
class NrbfByteWriter {
 public:
  explicit NrbfByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Record(NrbfRecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Int32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    Append(bytes, 4);
  }
  // The length as a 7-bit variable-length integer, then the bytes.
  void String(std::string_view text) {
    std::size_t length = text.size();
    do {
      std::uint8_t b = length & 0x7F;
      length >>= 7;
      if (length != 0) b |= 0x80;
      Byte(b);
    } while (length != 0);
    Append(text.data(), text.size());
  }
  void Bytes(std::span<const std::uint8_t> bytes) { Append(bytes.data(), bytes.size()); }

 private:
  void Append(const void* bytes, std::size_t n) {
    if (n == 0) return;
    const std::size_t at = out_.size();
    out_.resize(at + n);
    std::memcpy(out_.data() + at, bytes, n);
  }

  std::vector<std::uint8_t>& out_;
};

}  // namespace engine
