/*
 * Pins down the byte format of Packet and the behaviour of its reads, both when they succeed and
 * when they fail. Values are written to a buffer, ToArray yields the bytes, and reads advance a
 * position through a snapshot of them. The format carries no type tags, so reader and writer have
 * to agree on the order of values. The last test covers the Quaternion that packets carry, its
 * angles and its check for usable values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "game/net/Packet.h"
#include "game/net/PacketError.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using game::Packet;
using game::PacketError;

TEST(Packet, WritesEachValueInItsExactEncoding) {
  struct Case {
    const char* what;
    std::function<void(Packet&)> write;
    Bytes bytes;
  };
  // Numbers are little-endian: 0x01020304 becomes 4, 3, 2, 1. Text is an int count followed by one
  // byte per code point, with 0x3F, a question mark, for what is not ASCII. The count is of
  // encoded bytes, not UTF-8 bytes: the letters a and b around a three-byte code point take five
  // bytes in the source but are written with a count of 3.
  const Case cases[] = {
      {"byte", [](Packet& p) { p.Write(std::uint8_t{0xAB}); }, {0xAB}},
      {"byte sequence, no length", [](Packet& p) { p.Write(Bytes{1, 2, 3}); }, {1, 2, 3}},
      {"short", [](Packet& p) { p.Write(std::int16_t{-2}); }, {0xFE, 0xFF}},
      {"int", [](Packet& p) { p.Write(std::int32_t{0x01020304}); }, {4, 3, 2, 1}},
      {"negative int", [](Packet& p) { p.Write(std::int32_t{-1}); }, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"long", [](Packet& p) { p.Write(std::int64_t{0x0102030405060708}); }, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"float", [](Packet& p) { p.Write(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
      {"true", [](Packet& p) { p.Write(true); }, {1}},
      {"false", [](Packet& p) { p.Write(false); }, {0}},
      {"text", [](Packet& p) { p.Write("abc"); }, {3, 0, 0, 0, 0x61, 0x62, 0x63}},
      {"empty text", [](Packet& p) { p.Write(""); }, {0, 0, 0, 0}},
      {"two-byte code point", [](Packet& p) { p.Write("\xC3\xA9"); }, {1, 0, 0, 0, 0x3F}},
      {"three-byte code point between letters", [](Packet& p) { p.Write("a\xE2\x82\xAC" "b"); }, {3, 0, 0, 0, 0x61, 0x3F, 0x62}},
      {"four-byte code point", [](Packet& p) { p.Write("\xF0\x9F\x98\x80"); }, {1, 0, 0, 0, 0x3F}},
      {"byte that is not UTF-8", [](Packet& p) { p.Write("\xFF" "a"); }, {2, 0, 0, 0, 0x3F, 0x61}},
      {"position", [](Packet& p) { p.Write(engine::Vector3{1, 2, -1}); },
       {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x80, 0xBF}},
      {"rotation x y z w", [](Packet& p) { p.Write(game::Quaternion{0, 0, 0, 1}); },
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}},
      {"identifier then length in front", [](Packet& p) { p = Packet(7); p.WriteLength(); }, {4, 0, 0, 0, 7, 0, 0, 0}},
      {"inserted int in front", [](Packet& p) { p.Write(std::uint8_t{5}); p.InsertInt(9); }, {9, 0, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    Packet p;
    c.write(p);
    // ToArray comes before Length, and both must agree with the table, so a length prefix or
    // inserted int has to be counted as well.
    EXPECT_EQ(p.ToArray(), c.bytes) << c.what;
    EXPECT_EQ(p.Length(), static_cast<int>(c.bytes.size())) << c.what;
  }
}

TEST(Packet, ReadsBackWhatWasWrittenInOrder) {
  Packet out;
  out.Write(std::uint8_t{200});
  out.Write(std::int16_t{-300});
  out.Write(std::int32_t{-70000});
  out.Write(std::int64_t{-5000000000});
  out.Write(2.5f);
  out.Write(true);
  out.Write("name");
  out.Write(engine::Vector3{1.5f, -2, 3});
  out.Write(game::Quaternion{0.5f, 0.5f, 0.5f, 0.5f});
  // A byte sequence is written without its length, so the reader must know the count, as
  // ReadBytes(2) does below.
  out.Write(Bytes{9, 8});

  // A second packet made from the bytes alone shows that nothing but the encoding is needed to
  // read the values back.
  Packet in(out.ToArray());
  EXPECT_EQ(in.ReadByte(), 200);
  EXPECT_EQ(in.ReadShort(), -300);
  EXPECT_EQ(in.ReadInt(), -70000);
  EXPECT_EQ(in.ReadLong(), -5000000000);
  // Exact comparison is sound because 2.5, like the other fractions used here, has an exact binary
  // form.
  EXPECT_EQ(in.ReadFloat(), 2.5f);
  EXPECT_TRUE(in.ReadBool());
  EXPECT_EQ(in.ReadString(), "name");
  const engine::Vector3 v = in.ReadVector3();
  EXPECT_EQ(v.x, 1.5f);
  EXPECT_EQ(v.y, -2.0f);
  EXPECT_EQ(v.z, 3.0f);
  EXPECT_EQ(in.ReadQuaternion(), (game::Quaternion{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(in.ReadBytes(2), (Bytes{9, 8}));
  EXPECT_EQ(in.UnreadLength(), 0);
}

TEST(Packet, DecodingQuirks) {
  Packet two(Bytes{2});
  EXPECT_TRUE(two.ReadBool()) << "any non-zero byte is true";

  // The count is 3 and each byte is decoded by itself, so 0xE9 and 0x80 give two question marks
  // instead of being joined into one character.
  Packet high(Bytes{3, 0, 0, 0, 0x61, 0xE9, 0x80});
  EXPECT_EQ(high.ReadString(), "a??") << "a byte of 128 or more reads as a question mark";

  Packet emptyAtEnd(Bytes{0, 0, 0, 0});
  EXPECT_EQ(emptyAtEnd.ReadString(), "") << "an empty text reads back even at the very end";
  EXPECT_EQ(emptyAtEnd.UnreadLength(), 0);

  Packet peek(Bytes{5, 0, 0, 0, 6, 0, 0, 0});
  EXPECT_EQ(peek.ReadInt(false), 5);
  EXPECT_EQ(peek.ReadPos(), 0) << "reading without moving leaves the position";
  EXPECT_EQ(peek.ReadInt(), 5);
  // The argument false keeps the bytes and moves the position back by the four of an int, here
  // from 4 to 0.
  peek.Reset(false);
  EXPECT_EQ(peek.ReadPos(), 0) << "Reset(false) un-reads the integer just read";
  EXPECT_EQ(peek.ReadInt(), 5);
  EXPECT_EQ(peek.ReadInt(), 6);
}

TEST(Packet, ReadBytesOfZeroFailsOnlyWhenNothingIsLeft) {
  Packet p(Bytes{1});
  // The outcome depends on whether unread bytes remain, not on the count. An empty text differs:
  // it reads back even when its length was the last thing in the packet.
  EXPECT_EQ(p.ReadBytes(0), Bytes{}) << "with a byte left, zero bytes are an empty sequence";
  p.ReadByte();
  // Caught by hand because the message is checked too, not just the exception's type.
  try {
    p.ReadBytes(0);
    ADD_FAILURE() << "ReadBytes(0) at the very end must fail";
  } catch (const PacketError& e) {
    EXPECT_STREQ(e.what(), "Could not read value of type 'byte[]'!");
  }
}

// Each row reads skip single bytes, then makes a read that must throw with the given message. The
// position must end at skip, which matters most for composite values: a text whose length was read
// but whose characters are missing goes back to before the length. A position or rotation reports
// 'float', the type of the component that failed, and also gives back the components already read.
TEST(Packet, AFailedReadNamesItsTypeAndLeavesThePosition) {
  struct Case {
    const char* what;
    Bytes bytes;
    int skip;  // bytes read (as single bytes) before the failing read
    std::function<void(Packet&)> read;
    const char* message;
  };
  const Case cases[] = {
      {"byte at the end", {1}, 1, [](Packet& p) { p.ReadByte(); }, "Could not read value of type 'byte'!"},
      {"bytes past the end", {1, 2, 3}, 1, [](Packet& p) { p.ReadBytes(3); }, "Could not read value of type 'byte[]'!"},
      {"negative byte count", {1, 2}, 0, [](Packet& p) { p.ReadBytes(-1); }, "Could not read value of type 'byte[]'!"},
      {"short with 1 byte left", {1, 2}, 1, [](Packet& p) { p.ReadShort(); }, "Could not read value of type 'short'!"},
      {"int with 3 bytes left", {9, 1, 2, 3}, 1, [](Packet& p) { p.ReadInt(); }, "Could not read value of type 'int'!"},
      {"long with 7 bytes left", {1, 2, 3, 4, 5, 6, 7}, 0, [](Packet& p) { p.ReadLong(); }, "Could not read value of type 'long'!"},
      {"float with 2 bytes left", {1, 2}, 0, [](Packet& p) { p.ReadFloat(); }, "Could not read value of type 'float'!"},
      {"bool at the end", {}, 0, [](Packet& p) { p.ReadBool(); }, "Could not read value of type 'bool'!"},
      {"text without its length", {1, 0}, 0, [](Packet& p) { p.ReadString(); }, "Could not read value of type 'string'!"},
      {"text of negative length", {0xFF, 0xFF, 0xFF, 0xFF, 0x61}, 0, [](Packet& p) { p.ReadString(); },
       "Could not read value of type 'string'!"},
      {"text longer than what follows", {4, 0, 0, 0, 0x61, 0x62}, 0, [](Packet& p) { p.ReadString(); },
       "Could not read value of type 'string'!"},
      {"text of the largest length", {0xFF, 0xFF, 0xFF, 0x7F, 0x61}, 0, [](Packet& p) { p.ReadString(); },
       "Could not read value of type 'string'!"},
      {"position missing z", {0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F, 0}, 0, [](Packet& p) { p.ReadVector3(); },
       "Could not read value of type 'float'!"},
      {"rotation missing w", Bytes(12, 0), 0, [](Packet& p) { p.ReadQuaternion(); }, "Could not read value of type 'float'!"},
  };
  for (const Case& c : cases) {
    Packet p(c.bytes);
    // Moves the start away from zero in some rows, so a failed read that simply reset the position
    // to 0 would be noticed.
    for (int i = 0; i < c.skip; ++i) p.ReadByte();
    try {
      c.read(p);
      ADD_FAILURE() << c.what << ": the read should fail";
    } catch (const PacketError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
    EXPECT_EQ(p.ReadPos(), c.skip) << c.what << ": the position stays";
  }
}

TEST(Packet, BufferOperations) {
  Packet p(Bytes{1, 0, 0, 0});
  EXPECT_EQ(p.ReadInt(), 1);
  // The new bytes are appended, 4 + 4 = 8, and can be read at once without a call to ToArray,
  // unlike bytes added by Write.
  p.SetBytes(Bytes{2, 0, 0, 0});
  EXPECT_EQ(p.Length(), 8) << "SetBytes keeps the old bytes";
  EXPECT_EQ(p.ReadPos(), 4) << "and the read position";
  EXPECT_EQ(p.UnreadLength(), 4);
  EXPECT_EQ(p.ReadInt(), 2);

  Packet written(Bytes{1});
  written.Write(std::uint8_t{2});
  written.ReadByte();
  EXPECT_THROW(written.ReadByte(), PacketError) << "a write reaches reads only once ToArray refreshes the snapshot";
  // Called for its side effect: it copies the written bytes into the snapshot that reads use. The
  // returned array is not needed.
  written.ToArray();
  EXPECT_EQ(written.ReadByte(), 2);

  Packet dropped(Bytes{1, 2, 3});
  dropped.ReadByte();
  // Removes the one byte already read and moves the position to 0, so the next read still gets the
  // 2.
  dropped.DropReadBytes();
  EXPECT_EQ(dropped.ToArray(), (Bytes{2, 3}));
  EXPECT_EQ(dropped.ReadPos(), 0);

  // With true the bytes go as well as the position, so the packet is empty and a read fails.
  p.Reset(true);
  EXPECT_EQ(p.Length(), 0);
  EXPECT_EQ(p.ReadPos(), 0);
  EXPECT_THROW(p.ReadByte(), PacketError);

  Packet released(Bytes{1, 2});
  released.ReadByte();
  released.Dispose();
  // Releasing twice is allowed, and the packet then reports itself as empty.
  released.Dispose();
  EXPECT_TRUE(released.Disposed());
  EXPECT_EQ(released.Length(), 0);
  EXPECT_EQ(released.ReadPos(), 0);
}

TEST(Quaternion, TurnsIntoTheAnglesItStandsFor) {
  // acos(-1) is pi, so this is pi / 4, about 0.785. A quaternion holds the sine and cosine of half
  // the angle, which is why a turn of 90 degrees needs 45 here.
  const float half = 0.5f * std::acos(-1.0f) / 2;  // a quarter turn, halved
  const engine::Vector3 z = game::Quaternion{0, 0, std::sin(half), std::cos(half)}.ToEulerAngles();
  EXPECT_NEAR(z.x, 0, 1e-3);
  EXPECT_NEAR(z.y, 0, 1e-3);
  EXPECT_NEAR(z.z, 90, 1e-3);
  // Doubling z and w gives a quaternion of length 2 with the same direction, so the angle must
  // still be 90.
  const engine::Vector3 scaled = game::Quaternion{0, 0, 2 * std::sin(half), 2 * std::cos(half)}.ToEulerAngles();
  EXPECT_NEAR(scaled.z, 90, 1e-3) << "a rotation need not be normalised";

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE((game::Quaternion{0, 0, 0, 1}).IsUsable());
  // All zeros describe no rotation, and a NaN or infinity in one component is enough to refuse the
  // whole.
  EXPECT_FALSE((game::Quaternion{0, 0, 0, 0}).IsUsable());
  EXPECT_FALSE((game::Quaternion{nan, 0, 0, 1}).IsUsable());
  EXPECT_FALSE((game::Quaternion{0, inf, 0, 1}).IsUsable());
}

}  // namespace
