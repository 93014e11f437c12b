/*
 * Keeps a message in two byte vectors: writes go to one, reads come from the other, and a flag
 * tells whether the two still match. An outgoing message is built by the id constructor, then
 * typed writes, then the length, which has to come last. An incoming one is filled by SetBytes and
 * taken apart by typed reads. The scalar reads share one bounds check, and the compound reads put
 * the position back themselves when a later part fails. Nothing here locks, so a packet must not
 * be used by two threads at once.
 */
#include "game/net/Packet.h"

#include <cstring>

#include "game/net/PacketError.h"

namespace game {
namespace {

[[noreturn]] void Fail(const char* typeName) {
  throw PacketError(std::string("Could not read value of type '") + typeName + "'!");
}

// Shifting instead of copying memory gives the same byte order on any host: 258 in four bytes
// becomes 2, 1, 0, 0.
void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One byte per code point of UTF-8 text: ASCII as it is, anything above 127 (and any byte that does
// not start or continue a valid sequence) as '?'.
std::vector<std::uint8_t> OneBytePerCodePoint(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    // One byte is consumed when the sequence is cut short or a continuation byte is wrong, so the
    // byte after the lead is examined on its own: C3 41 gives "?A", while C3 A9 gives a single
    // "?".
    std::size_t n = 1;
    if (length > 0 && i + length <= text.size()) {
      n = length;
      for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) n = 1;
    }
    out.push_back('?');
    i += n;
  }
  return out;
}

}  // namespace

Packet::Packet(int id) { Write(static_cast<std::int32_t>(id)); }

Packet::Packet(const std::vector<std::uint8_t>& data) { SetBytes(data); }

void Packet::SetBytes(const std::vector<std::uint8_t>& data) { SetBytes(data.data(), data.size()); }

void Packet::SetBytes(const std::uint8_t* data, std::size_t size) {
  buffer_.insert(buffer_.end(), data, data + size);
  // Extending both vectors avoids copying everything held for each chunk that arrives. A stale
  // snapshot lacks earlier writes, so it has to be copied whole.
  if (snapshotCurrent_) {
    readableBuffer_.insert(readableBuffer_.end(), data, data + size);
  } else {
    Refresh();
  }
}

void Packet::Refresh() {
  readableBuffer_ = buffer_;
  snapshotCurrent_ = true;
}

// The length is taken before the insertion and so leaves out its own four bytes: a body of 10
// bytes gets the value 10 and grows to 14. A second call would add a second prefix.
void Packet::WriteLength() { InsertInt(Length()); }

void Packet::InsertInt(int value) {
  std::vector<std::uint8_t> bytes;
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(value), 4);
  buffer_.insert(buffer_.begin(), bytes.begin(), bytes.end());
  snapshotCurrent_ = false;
}

// The reference points into the packet, so a later refresh, append or reset changes what it shows;
// copy the bytes to keep them.
const std::vector<std::uint8_t>& Packet::ToArray() {
  Refresh();
  return readableBuffer_;
}

void Packet::Reset(bool shouldReset) {
  if (shouldReset) {
    buffer_.clear();
    readableBuffer_.clear();
    snapshotCurrent_ = true;
    readPos_ = 0;
  } else {
    // Stepping back stops at 0, so the position cannot become negative.
    readPos_ = readPos_ >= 4 ? readPos_ - 4 : 0;
  }
}

void Packet::DropReadBytes() {
  // The cap keeps the erase inside the buffer.
  const auto n = static_cast<std::ptrdiff_t>(std::min<std::size_t>(static_cast<std::size_t>(readPos_), buffer_.size()));
  buffer_.erase(buffer_.begin(), buffer_.begin() + n);
  if (snapshotCurrent_) {
    readableBuffer_.erase(readableBuffer_.begin(), readableBuffer_.begin() + n);
  } else {
    // After plain writes the snapshot may be shorter than the buffer, so it is copied again, not
    // trimmed by the same count.
    Refresh();
  }
  readPos_ = 0;
}

void Packet::Dispose() {
  if (disposed_) return;
  buffer_ = {};
  readableBuffer_ = {};
  snapshotCurrent_ = true;
  readPos_ = 0;
  disposed_ = true;
}

void Packet::Write(std::uint8_t value) {
  buffer_.push_back(value);
  snapshotCurrent_ = false;
}

void Packet::Write(const std::vector<std::uint8_t>& value) {
  buffer_.insert(buffer_.end(), value.begin(), value.end());
  snapshotCurrent_ = false;
}

void Packet::Write(std::int16_t value) {
  AppendLittleEndian(buffer_, static_cast<std::uint16_t>(value), 2);
  snapshotCurrent_ = false;
}

void Packet::Write(std::int32_t value) {
  AppendLittleEndian(buffer_, static_cast<std::uint32_t>(value), 4);
  snapshotCurrent_ = false;
}

void Packet::Write(std::int64_t value) {
  AppendLittleEndian(buffer_, static_cast<std::uint64_t>(value), 8);
  snapshotCurrent_ = false;
}

void Packet::Write(float value) {
  std::uint32_t bits = 0;
  // The bit pattern is sent, not a converted number: 1.0 is 3F800000 and goes out as 00 00 80 3F.
  std::memcpy(&bits, &value, 4);
  AppendLittleEndian(buffer_, bits, 4);
  snapshotCurrent_ = false;
}

void Packet::Write(bool value) { Write(static_cast<std::uint8_t>(value ? 1 : 0)); }

void Packet::Write(std::string_view value) {
  const std::vector<std::uint8_t> bytes = OneBytePerCodePoint(value);
  // The count is taken after the conversion, since it must match the bytes that follow: a two-byte
  // "é" is sent as count 1 and one '?'.
  Write(static_cast<std::int32_t>(bytes.size()));
  Write(bytes);
}

void Packet::Write(const engine::Vector3& value) {
  Write(value.x);
  Write(value.y);
  Write(value.z);
}

void Packet::Write(const Quaternion& value) {
  Write(value.x);
  Write(value.y);
  Write(value.z);
  Write(value.w);
}

// Measures the snapshot, so written bytes stay unreadable until a refresh, although UnreadLength
// counts them. The comparison comes first because an unsigned subtraction would wrap if the
// position lay past the end.
std::size_t Packet::Readable() const {
  const std::size_t pos = static_cast<std::size_t>(readPos_);
  return pos < readableBuffer_.size() ? readableBuffer_.size() - pos : 0;
}

std::uint64_t Packet::ReadLittleEndian(int size, const char* typeName, bool moveReadPos) {
  // The check precedes any access and the position moves last, so a failed read changes nothing.
  if (Readable() < static_cast<std::size_t>(size)) Fail(typeName);
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i)
    value |= static_cast<std::uint64_t>(readableBuffer_[static_cast<std::size_t>(readPos_ + i)]) << (8 * i);
  if (moveReadPos) readPos_ += size;
  return value;
}

std::uint8_t Packet::ReadByte(bool moveReadPos) {
  return static_cast<std::uint8_t>(ReadLittleEndian(1, "byte", moveReadPos));
}

std::vector<std::uint8_t> Packet::ReadBytes(int length, bool moveReadPos) {
  // A length of 0 gives an empty result while bytes remain, but fails at the end of the packet.
  if (Readable() == 0 || length < 0 || static_cast<std::size_t>(length) > Readable()) Fail("byte[]");
  const auto begin = readableBuffer_.begin() + readPos_;
  std::vector<std::uint8_t> out(begin, begin + length);
  if (moveReadPos) readPos_ += length;
  return out;
}

std::int16_t Packet::ReadShort(bool moveReadPos) {
  // Passing through the unsigned type of the same width restores the sign: FF FF is 65535 and then
  // -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(ReadLittleEndian(2, "short", moveReadPos)));
}

std::int32_t Packet::ReadInt(bool moveReadPos) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittleEndian(4, "int", moveReadPos)));
}

std::int64_t Packet::ReadLong(bool moveReadPos) {
  return static_cast<std::int64_t>(ReadLittleEndian(8, "long", moveReadPos));
}

float Packet::ReadFloat(bool moveReadPos) {
  const auto bits = static_cast<std::uint32_t>(ReadLittleEndian(4, "float", moveReadPos));
  float value = 0;
  std::memcpy(&value, &bits, 4);
  return value;
}

bool Packet::ReadBool(bool moveReadPos) { return ReadLittleEndian(1, "bool", moveReadPos) != 0; }

std::string Packet::ReadString(bool moveReadPos) {
  if (Readable() < 4) Fail("string");
  const int start = readPos_;
  const std::int32_t length = ReadInt(true);
  // The count comes from the sender, so it is held against the bytes left before memory is
  // reserved for it. ReadInt has already moved past the count, hence the step back: a count of 5
  // with 3 bytes behind it throws with the position at the count again.
  if (length < 0 || static_cast<std::size_t>(length) > Readable()) {
    readPos_ = start;
    Fail("string");
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(length));
  for (std::int32_t i = 0; i < length; ++i) {
    const std::uint8_t b = readableBuffer_[static_cast<std::size_t>(readPos_ + i)];
    out.push_back(b < 128 ? static_cast<char>(b) : '?');
  }
  readPos_ = moveReadPos ? readPos_ + length : start;
  return out;
}

// Each float moves the position, so a failure partway must undo the earlier ones: with 8 bytes
// left, x and y succeed, z throws, and the position returns to the start. The error names "float",
// not the vector.
engine::Vector3 Packet::ReadVector3(bool moveReadPos) {
  const int start = readPos_;
  try {
    const float x = ReadFloat(true), y = ReadFloat(true), z = ReadFloat(true);
    if (!moveReadPos) readPos_ = start;
    return {x, y, z};
  } catch (const PacketError&) {
    readPos_ = start;
    throw;
  }
}

Quaternion Packet::ReadQuaternion(bool moveReadPos) {
  const int start = readPos_;
  try {
    Quaternion q;
    // The order must match the one in Write, as nothing in the data marks which component is
    // which.
    q.x = ReadFloat(true);
    q.y = ReadFloat(true);
    q.z = ReadFloat(true);
    q.w = ReadFloat(true);
    if (!moveReadPos) readPos_ = start;
    return q;
  } catch (const PacketError&) {
    readPos_ = start;
    throw;
  }
}

}  // namespace game
