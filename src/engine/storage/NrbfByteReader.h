#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "engine/storage/NrbfTypes.h"

namespace engine {

// Reads the primitives of MS-NRBF from a byte span, for readers that know the layout they expect.
// Every read checks what is left; a read past the end, or bytes other than the expected ones, sets
// a failed state that every later read keeps (and reads then give zeros), so a caller checks once
// at the end. Strings are read as written: the reader judges no encoding.
class NrbfByteReader {
 public:
  explicit NrbfByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  std::size_t Left() const { return bytes_.size() - pos_; }
  void Fail() { ok_ = false; }

  std::uint8_t Byte() {
    if (!ok_ || pos_ >= bytes_.size()) return Failed();
    return bytes_[pos_++];
  }
  std::int32_t Int32() {
    if (!ok_ || Left() < 4) return Failed();
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += 4;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
  }
  // A length-prefixed string whose prefix is written in the fewest bytes, as writers do; a longer
  // prefix fails.
  std::string_view String() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = Byte();
      // A sixth byte, bits past 32, or a last byte of 0 after the first (one byte too many).
      if (!ok_ || shift > 28 || (shift == 28 && (b & 0x70) != 0) || (shift > 0 && b == 0)) return Failed();
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > Left()) return Failed();
    const char* text = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ += length;
    return {text, length};
  }

  void Expect(std::uint8_t b) {
    if (Byte() != b) Fail();
  }
  void Expect(NrbfRecordType type) { Expect(static_cast<std::uint8_t>(type)); }
  void ExpectInt32(std::int32_t value) {
    if (Int32() != value) Fail();
  }
  void Expect(std::span<const std::uint8_t> expected) {
    if (!ok_ || Left() < expected.size() ||
        (!expected.empty() && std::memcmp(bytes_.data() + pos_, expected.data(), expected.size()) != 0)) {
      Fail();
      return;
    }
    pos_ += expected.size();
  }

 private:
  struct Zero {
    operator std::uint8_t() const { return 0; }
    operator std::int32_t() const { return 0; }
    operator std::string_view() const { return {}; }
  };
  Zero Failed() {
    ok_ = false;
    return {};
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace engine
