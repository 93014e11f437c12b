/*
 * Checks that NrbfReader turns a stream into the right object graph, and that it refuses one that
 * is damaged or too costly to decode. A test composes its input record by record with B, hands
 * Bytes() to NrbfReader::Read, and then looks objects up by id or resolves member values and array
 * slots to them. Tests of accepted streams go through ReadOk and the lookup helpers; tests of
 * refused ones call Read directly and search the error text for a fragment. ClassAt and ArrayAt
 * return references into the graph, so a test keeps its NrbfGraph alive while it inspects them.
 */
#include "engine/storage/NrbfReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/NrbfStreamBuilder.h"

namespace {

using engine::NrbfArrayObject;
using engine::NrbfArrayType;
using engine::NrbfClassObject;
using engine::NrbfGraph;
using engine::NrbfPrimitiveType;
using engine::NrbfReader;
using engine::NrbfRecordType;
using engine::NrbfStringObject;
using engine::NrbfValue;
using B = testing_support::NrbfStreamBuilder;

// Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. After a
// failed read the test goes on with an empty graph, in which no object can be looked up.
NrbfGraph ReadOk(const B& b) {
  auto graph = NrbfReader::Read(b.Bytes());
  EXPECT_TRUE(graph.Ok()) << graph.Error();
  return graph.Ok() ? std::move(graph).Value() : NrbfGraph{};
}

// The id must be in the graph and belong to a class object: std::get throws
// std::bad_variant_access for another kind of object.
const NrbfClassObject& ClassAt(const NrbfGraph& g, std::int32_t id) {
  return std::get<NrbfClassObject>(*g.Find(id));
}
const NrbfArrayObject& ArrayAt(const NrbfGraph& g, std::int32_t id) {
  return std::get<NrbfArrayObject>(*g.Find(id));
}
// Takes a string written in place as well as a reference to one, since Resolve leads from either
// to the string object. Returns a copy of the text.
std::string TextOf(const NrbfGraph& g, const NrbfValue& v) {
  return std::get<NrbfStringObject>(*g.Resolve(v)).text;
}

TEST(NrbfReaderTest, PrimitiveArraysOfBothRecordKinds) {
  B single;
  single.Header(1).ArraySinglePrimitive(1, 3, NrbfPrimitiveType::Int32).Int32(7).Int32(-2).Int32(9).End();
  NrbfGraph g = ReadOk(single);
  const NrbfArrayObject& a = ArrayAt(g, 1);
  ASSERT_EQ(a.length, 3u);
  EXPECT_EQ(a.At(0).AsInteger(), 7);
  EXPECT_EQ(a.At(1).AsInteger(), -2);
  EXPECT_EQ(a.At(2).AsInteger(), 9);
  // Three elements fill indexes 0 to 2; reading one past the end must give a null value.
  EXPECT_TRUE(a.At(3).IsNull());

  // A 2x3 Int16 array with lower bounds: elements are kept in stream order.
  B rectangular;
  // The twelve raw bytes are six little-endian values: 1, 2, 3, -1, 5, 6. The lower bounds 5 and
  // -1 do not shift the indexes given to At: row 1, column 0 is at 1 * 3 + 0 = 3, which holds the
  // FF FF that reads as -1.
  rectangular.Header(1)
      .BinaryArray(1, NrbfArrayType::RectangularOffset, {2, 3},
                   {"", B::Kind::Primitive, NrbfPrimitiveType::Int16, {}, 0}, {5, -1})
      .Raw({1, 0, 2, 0, 3, 0, 0xFF, 0xFF, 5, 0, 6, 0})
      .End();
  // Replaces the graph that a refers into, so a must not be used from here on.
  g = ReadOk(rectangular);
  const NrbfArrayObject& r = ArrayAt(g, 1);
  EXPECT_EQ(r.lengths, (std::vector<std::int32_t>{2, 3}));
  ASSERT_EQ(r.length, 6u);
  EXPECT_EQ(r.At(3).AsInteger(), -1);
  EXPECT_EQ(r.At(5).AsInteger(), 6);
}

// Wraps each value in a one-element object array, because there a primitive has to bring its own
// type byte.
TEST(NrbfReaderTest, EveryPrimitiveTypeAsMemberPrimitiveTyped) {
  struct Case {
    NrbfPrimitiveType type;
    std::vector<std::uint8_t> bytes;
    // Equality of variants compares the alternative as well as the value, so signedness counts:
    // Byte 200 must come back unsigned and SByte 0xFE as signed -2.
    std::variant<bool, std::int64_t, std::uint64_t, double, std::string> value;
  };
  double d = 0.1;
  std::uint64_t dBits = 0;
  std::memcpy(&dBits, &d, 8);
  std::vector<std::uint8_t> dBytes;
  // Shifting out the low byte first gives little-endian bytes whatever the byte order of the
  // machine running the test.
  for (int i = 0; i < 8; ++i) dBytes.push_back(static_cast<std::uint8_t>(dBits >> (8 * i)));
  // Values sit at the edges where a wrong width or sign would show: Int16 bytes 00 80 are 0x8000,
  // which is -32768. Single 0x3FC00000 is exactly 1.5, so widening it to double loses nothing.
  // DateTime is expected as its raw 64 bits, with the set bit in the top byte kept.
  const Case cases[] = {
      {NrbfPrimitiveType::Boolean, {1}, true},
      {NrbfPrimitiveType::Byte, {200}, std::uint64_t{200}},
      {NrbfPrimitiveType::SByte, {0xFE}, std::int64_t{-2}},
      {NrbfPrimitiveType::Char, {0xC3, 0xA9}, std::string("\xC3\xA9")},
      {NrbfPrimitiveType::Decimal, {4, '1', '2', '.', '5'}, std::string("12.5")},
      {NrbfPrimitiveType::Double, dBytes, 0.1},
      {NrbfPrimitiveType::Single, {0, 0, 0xC0, 0x3F}, 1.5},
      {NrbfPrimitiveType::Int16, {0x00, 0x80}, std::int64_t{-32768}},
      {NrbfPrimitiveType::UInt16, {0xFF, 0xFF}, std::uint64_t{65535}},
      {NrbfPrimitiveType::Int32, {0xFF, 0xFF, 0xFF, 0x7F}, std::int64_t{2147483647}},
      {NrbfPrimitiveType::UInt32, {0xFF, 0xFF, 0xFF, 0xFF}, std::uint64_t{4294967295u}},
      {NrbfPrimitiveType::Int64, {0, 0, 0, 0, 0, 0, 0, 0x80}, std::numeric_limits<std::int64_t>::min()},
      {NrbfPrimitiveType::UInt64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       std::numeric_limits<std::uint64_t>::max()},
      {NrbfPrimitiveType::TimeSpan, {1, 0, 0, 0, 0, 0, 0, 0}, std::int64_t{1}},
      {NrbfPrimitiveType::DateTime, {2, 0, 0, 0, 0, 0, 0, 0x40}, std::uint64_t{0x4000000000000002ull}},
  };
  for (const Case& c : cases) {
    B b;
    b.Header(1).ArraySingleObject(1, 1).Start(NrbfRecordType::MemberPrimitiveTyped).Byte(static_cast<std::uint8_t>(c.type));
    for (std::uint8_t byte : c.bytes) b.Byte(byte);
    b.End();
    NrbfGraph g = ReadOk(b);
    const auto* p = ArrayAt(g, 1).At(0).Primitive();
    // Has to be an ASSERT, as the next lines dereference p.
    ASSERT_NE(p, nullptr) << engine::NrbfPrimitiveTypeName(c.type);
    EXPECT_EQ(p->type, c.type);
    EXPECT_EQ(p->value, c.value) << engine::NrbfPrimitiveTypeName(c.type);
  }
}

TEST(NrbfReaderTest, StringsNullsAndRunsOfNullsInObjectArrays) {
  B b;
  // The records fill the eight slots as 1 + 1 + 1 + 2 + 2 + 1: a string, a null, a reference back
  // to that string, two runs of two nulls, and an empty string, which must stay distinct from
  // null.
  b.Header(1).ArraySingleString(1, 8).ObjectString(2, "first").Null().Reference(2).NullMultiple256(2).NullMultiple(2)
      .ObjectString(3, "").End();
  NrbfGraph g = ReadOk(b);
  const NrbfArrayObject& a = ArrayAt(g, 1);
  ASSERT_EQ(a.length, 8u);
  EXPECT_EQ(TextOf(g, a.At(0)), "first");
  EXPECT_TRUE(a.At(1).IsNull());
  EXPECT_EQ(TextOf(g, a.At(2)), "first");
  for (std::uint32_t i = 3; i < 7; ++i) EXPECT_TRUE(a.At(i).IsNull()) << i;
  EXPECT_EQ(TextOf(g, a.At(7)), "");
  // The three entries are slots 0, 2 and 7; the other five slots are null.
  EXPECT_EQ(a.entries.size(), 3u) << "null slots take no entries";
}

TEST(NrbfReaderTest, ClassRecordsWithoutTypeInformationAndReusedMetadata) {
  B b;
  // These class records name their members without giving types, so each value must be a full
  // record that tells its own type. Object 5 repeats no names either: it takes them from object 4,
  // and its single value follows directly.
  b.Header(1).Library(2, "Some.Library")
      .SystemClassWithMembers(1, "Outer", {"count", "name", "inner", "second"})
      .TypedInt32(5).ObjectString(3, "outer")
      .ClassWithMembers(4, "Game.Inner", {"flag"}, 2).TypedBool(true)
      .ClassWithId(5, 4).TypedBool(false)
      .End();
  NrbfGraph g = ReadOk(b);
  const NrbfClassObject& outer = ClassAt(g, 1);
  EXPECT_FALSE(outer.info->libraryId.has_value());
  EXPECT_TRUE(outer.info->memberTypes.empty());
  EXPECT_EQ(outer.Member("count")->AsInteger(), 5);
  EXPECT_EQ(TextOf(g, *outer.Member("name")), "outer");
  EXPECT_EQ(outer.Member("missing"), nullptr);

  const NrbfClassObject& inner = std::get<NrbfClassObject>(*g.Resolve(*outer.Member("inner")));
  EXPECT_EQ(inner.BareName(), "Inner");
  EXPECT_EQ(g.LibraryName(*inner.info->libraryId), "Some.Library");
  EXPECT_EQ(inner.Member("flag")->AsBoolean(), true);
  const NrbfClassObject& second = std::get<NrbfClassObject>(*g.Resolve(*outer.Member("second")));
  // Equal info shows that object 5 uses the metadata of object 4, while the flags differ because
  // values belong to each object.
  EXPECT_EQ(second.info, inner.info);
  EXPECT_EQ(second.Member("flag")->AsBoolean(), false);
}

TEST(NrbfReaderTest, ReferencesInBothDirectionsAndALibraryBeforeAnInlineValue) {
  B ok;
  // Reference 9 points forward to an object defined after the root, and both references to 3 point
  // back. Library 8 comes between two member values without taking a member's place: the class
  // record behind it is still the value of "inline".
  ok.Header(1).Library(7, "L")
      .ClassWithMembersAndTypes(1, "Root", {B::ObjectMember("later"), B::StringMember("text"),
                                            B::ObjectMember("inline"), B::ObjectMember("again")}, 7)
      .Reference(9).ObjectString(3, "shared")
      .Library(8, "Other").ClassWithMembersAndTypes(-4, "Value", {B::Int32Member("value__")}, 8).Int32(42)
      .Reference(3)
      .ClassWithMembersAndTypes(9, "Later", {B::StringMember("text")}, 7).Reference(3)
      .End();
  NrbfGraph g = ReadOk(ok);
  const NrbfClassObject& root = ClassAt(g, 1);
  EXPECT_EQ(std::get<NrbfClassObject>(*g.Resolve(*root.Member("later"))).BareName(), "Later");
  EXPECT_EQ(TextOf(g, *root.Member("again")), "shared");
  const NrbfClassObject& value = std::get<NrbfClassObject>(*g.Resolve(*root.Member("inline")));
  // Negative ids are legal, unlike id 0, which the damaged streams below show refused.
  EXPECT_EQ(value.id, -4);
  EXPECT_EQ(value.Member("value__")->AsInteger(), 42);
  EXPECT_EQ(g.LibraryName(8), "Other");
}

TEST(NrbfReaderTest, InvalidUtf8IsReplacedAsTheFormatterWouldDecodeIt) {
  B b;
  // 0xFF can never occur in UTF-8, and 0xC3 needs a continuation byte but meets "(". Each becomes
  // one U+FFFD, the bytes EF BF BD, and the "(" itself survives.
  b.Header(1).ObjectString(1, "ok\xFF\xC3(end").End();
  NrbfGraph g = ReadOk(b);
  EXPECT_EQ(std::get<NrbfStringObject>(*g.Root()).text, "ok\xEF\xBF\xBD\xEF\xBF\xBD(end");
}

// A small valid stream, the base of most damage below: a root with one Int32 and a reference to
// an array holding a string.
B ValidPrefix() {
  B b;
  // Stops right after the root's values, with no MessageEnd and with object 3 still undefined. A
  // caller must append object 3, or the stream fails as a dangling reference before showing the
  // damage it was made for.
  b.Header(1).Library(2, "L").ClassWithMembersAndTypes(1, "Root", {B::Int32Member("n"), B::ObjectMember("list")}, 2)
      .Int32(3).Reference(3);
  return b;
}

// Each stream carries one defect, and the expected fragment names it, so a case cannot pass by
// being refused for some other reason.
TEST(NrbfReaderTest, DamagedStreamsAreRefusedWithAClearError) {
  struct Case {
    const char* name;
    B stream;
    const char* error;
  };
  std::vector<Case> cases;
  // Builder calls return an lvalue reference, so a chained stream is copied into the parameter
  // while its temporary is still alive, then moved into the list.
  auto add = [&](const char* name, B stream, const char* error) { cases.push_back({name, std::move(stream), error}); };

  add("empty", B(), "empty");
  add("not a header", B().Library(2, "L").End(), "not an MS-NRBF stream");
  add("version 2.0", B().Header(1, 2, 0).End(), "version 2.0");
  // The empty array settles the root's reference to 3, leaving the absent MessageEnd as the
  // defect.
  add("no message end", B(ValidPrefix()).ArraySingleObject(3, 0), "without a MessageEnd");
  add("bytes after the end", B(ValidPrefix()).ArraySingleObject(3, 0).End().Byte(0), "follow the MessageEnd");
  add("method call", B(ValidPrefix()).Start(NrbfRecordType::MethodCall).Int32(0).End(), "MethodCall");
  add("method return", B(ValidPrefix()).Start(NrbfRecordType::MethodReturn).Int32(0).End(), "MethodReturn");
  add("method call as a value", B().Header(1).ArraySingleObject(1, 1).Start(NrbfRecordType::MethodCall).End(),
      "MethodCall");
  add("unknown record type", B(ValidPrefix()).Byte(19).End(), "unknown record type 19");
  add("reference between objects", B(ValidPrefix()).Reference(1).End(), "unexpected MemberReference");
  add("dangling reference", B(ValidPrefix()).End(), "dangling reference: object 3");
  add("root missing", B().Header(5).ObjectString(1, "x").End(), "root object 5");
  add("self reference", B(ValidPrefix()).ArraySingleObject(3, 1).Reference(3).End(), "cycle");
  add("cycle through two objects",
      B(ValidPrefix()).ArraySingleObject(3, 1).Reference(4).ArraySingleObject(4, 1).Reference(3).End(), "cycle");
  add("duplicate id", B(ValidPrefix()).ObjectString(3, "a").ObjectString(3, "b").End(), "defined twice");
  add("id zero", B(ValidPrefix()).ObjectString(0, "a").End(), "object id 0");
  add("metadata not read before", B(ValidPrefix()).ClassWithId(3, 9).End(), "reuses the metadata of object 9");
  add("library not defined",
      B().Header(1).ClassWithMembersAndTypes(1, "Root", {B::Int32Member("n")}, 5).Int32(1).End(), "library 5");
  // The class name holds a newline, a backslash and the byte 01. Escaping keeps the message on one
  // line, and escaping the backslash too keeps a real one apart from the start of an escape.
  add("names from the file shown escaped on one line",
      B().Header(1).ClassWithMembersAndTypes(1, "Ro\not\\\x01", {B::Int32Member("n")}, 5).Int32(1).End(),
      "class Ro\\x0Aot\\x5C\\x01 names library 5");
  add("huge member count", B().Header(1).Start(NrbfRecordType::SystemClassWithMembers).Int32(1).String("C")
      .Int32(0x7FFFFFFF).End(), "member count 2147483647");
  add("negative member count", B().Header(1).Start(NrbfRecordType::SystemClassWithMembers).Int32(1).String("C")
      .Int32(-1).End(), "negative");
  // Four bytes of seven set bits give 28 bits, and the final 07 adds three more: 2^31 - 1, the
  // largest signed 32-bit length.
  add("string longer than the file", B().Header(1).Start(NrbfRecordType::BinaryObjectString).Int32(1)
      .Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).End(), "truncated: a string of 2147483647 bytes");
  // The fifth byte now carries seven bits on top of 28, which makes 35, so the prefix itself is
  // refused and not the length it spells.
  add("string length prefix too long", B().Header(1).Start(NrbfRecordType::BinaryObjectString).Int32(1)
      .Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).End(), "length prefix");
  add("huge primitive array", B().Header(1).ArraySinglePrimitive(1, 0x7FFFFFFF, NrbfPrimitiveType::Int64).End(),
      "2147483647 Int64");
  // The length alone is not the error here: the reader takes the one null, then finds MessageEnd
  // where the next element should be.
  add("huge object array", B().Header(1).ArraySingleObject(1, 0x7FFFFFFF).Null().End(), "unexpected MessageEnd");
  add("rank out of range", B().Header(1).Start(NrbfRecordType::BinaryArray).Int32(1).Byte(2).Int32(1000).End(),
      "rank 1000");
  // 0x10000 * 0x10000 is 2^32, which would wrap to 0 in 32-bit arithmetic and pass for an empty
  // array.
  add("element count overflows",
      B().Header(1).BinaryArray(1, NrbfArrayType::Rectangular, {0x10000, 0x10000}, B::ObjectMember("")).End(),
      "more than 2^31");
  add("invalid array type", B().Header(1).Start(NrbfRecordType::BinaryArray).Int32(1).Byte(9).End(), "array type 9");
  // One null is already placed, so a run of three would need four slots of the three.
  add("null run overflows the array", B().Header(1).ArraySingleObject(1, 3).Null().NullMultiple256(3).End(),
      "overflows an array of 3");
  add("null run of zero", B().Header(1).ArraySingleObject(1, 3).NullMultiple(0).End(), "zero nulls");
  add("null run as a member value", B(ValidPrefix()).ClassWithMembersAndTypes(3, "X", {B::ObjectMember("m")}, 2)
      .NullMultiple256(2).End(), "run of nulls as the value of member m");
  add("invalid primitive type", B().Header(1).ArraySinglePrimitive(1, 1, NrbfPrimitiveType::Null).Byte(0).End(),
      "invalid primitive type 17");
  add("string as a typed primitive", B().Header(1).ArraySingleObject(1, 1).Start(NrbfRecordType::MemberPrimitiveTyped)
      .Byte(18).String("x").End(), "invalid primitive type 18");
  add("invalid member kind", B().Header(1).Start(NrbfRecordType::SystemClassWithMembersAndTypes).Int32(1).String("C")
      .Int32(1).String("m").Byte(8).End(), "member type kind 8");
  add("invalid UTF-8 in a Char", B().Header(1).ArraySinglePrimitive(1, 1, NrbfPrimitiveType::Char).Byte(0xFF).End(),
      "Char");
  add("truncated Int32 member", B().Header(1).Library(2, "L")
      .ClassWithMembersAndTypes(1, "Root", {B::Int32Member("n")}, 2).Raw({1, 2}), "truncated");
  {
    // Each of the 40 objects is the "inner" value of the one before it, so the nesting passes 32
    // levels before the closing null is reached.
    B deep;
    deep.Header(1).Library(2, "L");
    for (int i = 0; i < 40; ++i) deep.ClassWithMembersAndTypes(i + 1, "Nest", {B::ObjectMember("inner")}, 2);
    deep.Null().End();
    add("nesting deeper than the limit", std::move(deep), "nested more than 32 levels");
  }

  for (const Case& c : cases) {
    const auto result = NrbfReader::Read(c.stream.Bytes());
    ASSERT_FALSE(result.Ok()) << c.name;
    EXPECT_NE(result.Error().find(c.error), std::string::npos) << c.name << ": " << result.Error();
  }
}

TEST(NrbfReaderTest, EveryTruncationOfAValidStreamIsRefused) {
  B b(ValidPrefix());
  b.ArraySingleObject(3, 4).ObjectString(4, "item").Reference(4).NullMultiple256(2).End();
  const std::vector<std::uint8_t>& bytes = b.Bytes();
  // The whole stream has to be valid first, or the refusals below would prove nothing about the
  // cuts.
  ASSERT_TRUE(NrbfReader::Read(bytes).Ok());
  // Covers cuts inside a field as well as between records. The longest cut drops just the
  // MessageEnd byte, and that error too must say "truncated"; length 0 is the one that reads as
  // "empty".
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const auto result = NrbfReader::Read(std::span(bytes.data(), length));
    ASSERT_FALSE(result.Ok()) << length;
    const bool explained = result.Error().find("truncated") != std::string::npos ||
                           result.Error().find("empty") != std::string::npos;
    EXPECT_TRUE(explained) << length << ": " << result.Error();
  }
}

}  // namespace

namespace {

// A stream whose few bytes describe many objects is refused before its graph is built: decoding
// may take a bounded multiple of the input's size, whatever the stream says.
TEST(NrbfReaderTest, MemoryStaysWithinAMultipleOfTheInput) {
  struct Case {
    const char* name;
    B stream;
    bool fits;
  };
  auto booleans = [](std::int32_t count) {
    B b;
    b.Header(1).ArraySinglePrimitive(1, count, NrbfPrimitiveType::Boolean);
    for (std::int32_t i = 0; i < count; ++i) b.Bool(i % 2 == 0);
    b.End();
    return b;
  };
  auto emptyStrings = [](std::int32_t count) {
    B b;
    b.Header(1).ArraySingleObject(1, count);
    // Ids start at 2 because the array itself is object 1; a repeated id would be refused for a
    // different reason.
    for (std::int32_t i = 0; i < count; ++i) b.ObjectString(i + 2, "");
    b.End();
    return b;
  };
  // The refused and the accepted large stream are close in size, 200,028 and 180,027 bytes, so it
  // is the decoded size that decides and not the length of the input.
  const Case cases[] = {
      // 64 bytes of entry per byte of stream.
      {"200,000 one-byte Booleans", booleans(200000), false},
      {"a small Boolean array", booleans(500), true},
      // The densest ordinary records: an empty string object in six bytes.
      {"30,000 empty strings", emptyStrings(30000), true},
  };
  for (const Case& c : cases) {
    auto graph = NrbfReader::Read(c.stream.Bytes());
    EXPECT_EQ(graph.Ok(), c.fits) << c.name << ": " << graph.Error();
    if (!c.fits) {
      EXPECT_NE(graph.Error().find("bytes of memory"), std::string::npos) << c.name << ": " << graph.Error();
    }
  }

  // The budget is the caller's to set.
  engine::NrbfReadLimits tight;
  // The 500 Booleans that fit when no limits are passed must be refused under these, which shows
  // that Read honours the argument.
  tight.memoryAllowance = 0;
  tight.memoryPerInputByte = 4;
  EXPECT_FALSE(NrbfReader::Read(booleans(500).Bytes(), tight).Ok());
}

}  // namespace
