#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/net/Quaternion.h"

namespace game {

// A network message buffer: typed little-endian writes appended to `buffer`, and reads from the
// snapshot `readableBuffer` at `readPos`. The snapshot is refreshed by SetBytes and ToArray only.
//
// Encodings: integers two's complement, floats IEEE 754 single, bool one byte (any non-zero reads as
// true), a text a 32-bit byte count and then one byte per code point (a code point above 127 is
// written as '?'), a position three floats, a rotation four (x, y, z, w). No field carries a type tag.
//
// A read that needs more bytes than remain throws PacketError with its type's message and leaves
// `readPos` where it was.
class Packet {
 public:
  Packet() = default;
  // Starts an outgoing message with its identifier.
  explicit Packet(int id);
  // An incoming body (or the receive accumulator).
  explicit Packet(const std::vector<std::uint8_t>& data);

  // Appends the bytes, then refreshes the snapshot; the read position stays.
  void SetBytes(const std::vector<std::uint8_t>& data);
  void SetBytes(const std::uint8_t* data, std::size_t size);
  // Puts the number of bytes held in front of them, as a 32-bit integer.
  void WriteLength();
  void InsertInt(int value);
  const std::vector<std::uint8_t>& ToArray();
  int Length() const { return static_cast<int>(buffer_.size()); }
  int UnreadLength() const { return Length() - readPos_; }
  // true: empties the packet; false: un-reads the 32-bit integer just read.
  void Reset(bool shouldReset = true);
  // Forgets the bytes before the read position, which then becomes 0. The receive accumulator uses
  // it so that it holds only what is still to be cut.
  void DropReadBytes();
  void Dispose();
  bool Disposed() const { return disposed_; }
  int ReadPos() const { return readPos_; }

  void Write(std::uint8_t value);
  void Write(const std::vector<std::uint8_t>& value);
  void Write(std::int16_t value);
  void Write(std::int32_t value);
  void Write(std::int64_t value);
  void Write(float value);
  void Write(bool value);
  // UTF-8 text; every code point (and every byte that is not valid UTF-8) becomes one byte.
  void Write(std::string_view value);
  void Write(const char* value) { Write(std::string_view(value)); }
  void Write(const std::string& value) { Write(std::string_view(value)); }
  void Write(const engine::Vector3& value);
  void Write(const Quaternion& value);

  std::uint8_t ReadByte(bool moveReadPos = true);
  std::vector<std::uint8_t> ReadBytes(int length, bool moveReadPos = true);
  std::int16_t ReadShort(bool moveReadPos = true);
  std::int32_t ReadInt(bool moveReadPos = true);
  std::int64_t ReadLong(bool moveReadPos = true);
  float ReadFloat(bool moveReadPos = true);
  bool ReadBool(bool moveReadPos = true);
  std::string ReadString(bool moveReadPos = true);
  engine::Vector3 ReadVector3(bool moveReadPos = true);
  Quaternion ReadQuaternion(bool moveReadPos = true);

 private:
  // Bytes of the snapshot from the read position on; never negative.
  std::size_t Readable() const;
  std::uint64_t ReadLittleEndian(int size, const char* typeName, bool moveReadPos);
  void Refresh();

  std::vector<std::uint8_t> buffer_;
  std::vector<std::uint8_t> readableBuffer_;
  bool snapshotCurrent_ = true;  // readableBuffer_ equals buffer_, so an append can extend both
  int readPos_ = 0;
  bool disposed_ = false;
};

}  // namespace game
