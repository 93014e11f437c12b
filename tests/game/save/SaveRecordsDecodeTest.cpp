/*
 * Decodes save records from streams built by hand, cut short or altered byte by byte, and checks
 * the resulting record or the error text. NrbfStreamBuilder writes layouts that Encode does not,
 * so the tests can cover other legal forms as well as malformed ones. Root and SkinsWithList build
 * the common beginnings of such streams, and the refusal table completes them with one defect
 * each. The sample records drive the broad tests: round trip, each possible truncation, and
 * agreement between the two ways of reading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/NrbfStreamBuilder.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveSamples.h"

namespace {

using namespace game;
using B = testing_support::NrbfStreamBuilder;
using engine::NrbfArrayType;
using engine::NrbfPrimitiveType;

// On failure this records the error and returns a default record, so the caller's checks can go on
// without dereferencing a failed result.
template <class R>
R DecodeOk(const B& b) {
  auto r = Decode<R>(b.Bytes());
  EXPECT_TRUE(r.Ok()) << r.Error();
  return r.Ok() ? *r : R{};
}

TEST(SaveRecordsDecodeTest, EverySampleSurvivesEncodeAndDecode) {
  for (const auto& sample : testing_support::SaveSamples()) {
    // The sample holds one of several record types. The visitor recovers the type from the value,
    // so each sample is decoded as what it is.
    std::visit(
        [&](const auto& record) {
          using R = std::decay_t<decltype(record)>;
          auto decoded = Decode<R>(Encode(record));
          // ASSERT returns from the lambda only, so a failed sample is not dereferenced below and
          // the remaining samples still run.
          ASSERT_TRUE(decoded.Ok()) << sample.name << ": " << decoded.Error();
          EXPECT_EQ(*decoded, record) << sample.name;
        },
        sample.record);
  }
}

TEST(SaveRecordsDecodeTest, MembersMatchByNameWhateverTheirOrderLibraryOrNamespace) {
  B b;
  // ClassWithMembers carries no member types, so each value states its own. The last one is
  // written by hand as an Int16 whose bytes 07 00 are 7 in little-endian order, and it belongs to
  // currentLevel, the third name in the list.
  b.Header(1).Library(2, "Another.Build, Version=9.9.9.9, Culture=neutral, PublicKeyToken=0123456789abcdef")
      .ClassWithMembers(1, "Some.Namespace.LevelData", {"totalDistance", "comment", "currentLevel"}, 2)
      .TypedInt32(300).ObjectString(3, "a member we do not know").Start(B::Type::MemberPrimitiveTyped)
      .Byte(static_cast<std::uint8_t>(NrbfPrimitiveType::Int16)).Raw({0x07, 0x00})
      .End();
  const LevelData level = DecodeOk<LevelData>(b);
  EXPECT_EQ(level.currentLevel, 7) << "an Int16 that fits is taken";
  EXPECT_EQ(level.totalDistance, 300);
  EXPECT_EQ(level.levelExpLength, 0) << "a missing member keeps its default";
}

// A ChallengeData in forms the formatter does not write but the format allows: the string written
// after the root and referenced, the list without type information and its members reordered,
// _items an ArraySingleObject with its items inline, the second item reusing the first's metadata,
// enumeration values as plain Int32, and the empty slots as ObjectNullMultiple.
TEST(SaveRecordsDecodeTest, ChallengeDataInOtherLegalForms) {
  B b;
  // The root refers to string 20 and list 4 before either is written, so references can be
  // resolved only once the later records are read. The array has 6 slots, two items and a run of 4
  // nulls, while _size 2 says how many count.
  b.Header(1).Library(2, "L")
      .ClassWithMembersAndTypes(1, "ChallengeData",
                                {B::StringMember("m_currentChallengeName"), B::Int32Member("m_currentChallenge"),
                                 B::Int32Member("m_nextChallenge"), B::BoolMember("m_isChallengeCompleted"),
                                 B::BoolMember("m_isChallengeActive"), B::ObjectMember("challengesList")},
                                2)
      .Reference(20).Int32(5).Int32(6).Bool(true).Bool(false).Reference(4)
      .SystemClassWithMembers(4, "AnyListClassName", {"_size", "_items", "_version"})
      .TypedInt32(2).Reference(5).TypedInt32(99)
      .ArraySingleObject(5, 6)
      .ClassWithMembers(6, "SaveChallengeItem", {"challengeType", "challengeNumber", "isActive", "isCompleted"}, 2)
      .TypedInt32(9).TypedInt32(11).TypedBool(true).TypedBool(false)
      .ClassWithId(7, 6).TypedInt32(4).TypedInt32(12).TypedBool(false).TypedBool(true)
      .NullMultiple(4)
      .ObjectString(20, "Dodge them")
      .End();
  const ChallengeData d = DecodeOk<ChallengeData>(b);
  EXPECT_EQ(d.m_currentChallengeName, "Dodge them");
  EXPECT_EQ(d.m_currentChallenge, 5);
  EXPECT_EQ(d.m_nextChallenge, 6);
  EXPECT_TRUE(d.m_isChallengeCompleted);
  ASSERT_EQ(d.challengesList.size(), 2u);
  // The stream gives type 9, number 11, true, false; the record's own order is number, active,
  // completed, type. Values must therefore be matched by member name and not by position.
  EXPECT_EQ(d.challengesList[0], (SaveChallengeItem{11, true, false, ChallengeTypes::CompleteLevel}));
  EXPECT_EQ(d.challengesList[1], (SaveChallengeItem{12, false, true, ChallengeTypes::TotalScores}));
}

// Items written before the list that holds them, the array as a BinaryArray of Object elements,
// the enumeration box referenced instead of inline, and one box shared by two items.
TEST(SaveRecordsDecodeTest, SkinsWithItemsBeforeTheirListAndSharedValues) {
  const B::Member shipTypeMember = B::ClassMember("shipType", "ShipType", 2);
  B b;
  // Header(1) makes object 1 the root although items 7 and 8 and the box 9 come before it. Both
  // items refer to box 9, whose value 16 is expected as StarCraft_04 in each. The array has three
  // slots, but _size 2 leaves the null one out.
  b.Header(1).Library(2, "L")
      .ClassWithMembersAndTypes(7, "SaveGameItem", {shipTypeMember, B::BoolMember("isEquipped"), B::BoolMember("isUnlocked")}, 2)
      .Reference(9).Bool(true).Bool(true)
      .ClassWithId(8, 7).Reference(9).Bool(false).Bool(true)
      .ClassWithMembersAndTypes(9, "ShipType", {B::Int32Member("value__")}, 2).Int32(16)
      .ClassWithMembersAndTypes(1, "Skins", {B::Int32Member("currentSkin"), B::ObjectMember("gliderShips")}, 2)
      .Int32(1).Reference(3)
      .BinaryArray(5, NrbfArrayType::Single, {3}, B::ObjectMember("")).Reference(7).Reference(8).Null()
      .SystemClassWithMembersAndTypes(3, "List", {B::ObjectMember("_items"), B::Int32Member("_size"), B::Int32Member("_version")})
      .Reference(5).Int32(2).Int32(2)
      .End();
  const Skins s = DecodeOk<Skins>(b);
  EXPECT_EQ(s.currentSkin, 1);
  ASSERT_EQ(s.gliderShips.size(), 2u);
  EXPECT_EQ(s.gliderShips[0], (SaveGameItem{ShipType::StarCraft_04, true, true}));
  EXPECT_EQ(s.gliderShips[1], (SaveGameItem{ShipType::StarCraft_04, false, true}));
}

TEST(SaveRecordsDecodeTest, NullStringAndNullListReadAsEmpty) {
  B b;
  b.Header(1).Library(2, "L")
      .ClassWithMembersAndTypes(1, "ChallengeData", {B::StringMember("m_currentChallengeName"), B::ObjectMember("challengesList")}, 2)
      .Null().Null().End();
  const ChallengeData d = DecodeOk<ChallengeData>(b);
  // The stream names just two members, so comparing with a default record also checks that the
  // members left out keep their defaults.
  EXPECT_EQ(d, ChallengeData{});
}

// The start of a stream whose root is `className` with the given member types.
B Root(const std::string& className, const std::vector<B::Member>& members) {
  B b;
  b.Header(1).Library(2, "L").ClassWithMembersAndTypes(1, className, members, 2);
  return b;
}

// A Skins whose list (id 3) has the given _size and an _items array (id 4) of `length` slots;
// the caller writes the elements and what follows.
B SkinsWithList(std::int32_t size, std::int32_t length) {
  B b = Root("Skins", {B::Int32Member("currentSkin"), B::ObjectMember("gliderShips")});
  b.Int32(0).Reference(3)
      .SystemClassWithMembersAndTypes(3, "List", {B::ObjectMember("_items"), B::Int32Member("_size"), B::Int32Member("_version")})
      .Reference(4).Int32(size).Int32(size)
      .ArraySingleObject(4, length);
  return b;
}

TEST(SaveRecordsDecodeTest, DamagedOrForeignFilesAreRefusedWithAClearError) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // A part of the message is enough; the check searches for it in the whole error.
    std::string error;
    bool asSkins = false;
  };
  std::vector<Case> cases;
  // Both helpers end the stream themselves, so a case supplies only what comes before the end.
  // They differ in the record type the bytes are decoded as.
  auto level = [&](const char* name, B b, std::string error) { cases.push_back({name, b.End().Bytes(), error}); };
  auto skins = [&](const char* name, B b, std::string error) { cases.push_back({name, b.End().Bytes(), error, true}); };

  cases.push_back({"another record", Encode(GoldAmount{}), "holds a GoldAmount, not a LevelData"});
  level("root is an array", B().Header(1).ArraySinglePrimitive(1, 0, NrbfPrimitiveType::Int32), "not a class record");
  level("string for an Int32", Root("LevelData", {B::StringMember("currentLevel")}).ObjectString(3, "7"),
        "LevelData.currentLevel: expected an Int32, found a String");
  // 1 << 40 is 1099511627776. An Int64 is not refused for its type here but for its value, and the
  // message must give the number in full.
  level("Int64 beyond Int32", Root("LevelData", {{"currentLevel", B::Kind::Primitive, NrbfPrimitiveType::Int64, {}, 0}})
            .Int64(1ll << 40), "LevelData.currentLevel: 1099511627776 is outside the Int32 range");
  // Eight zero bytes are the Double 0.0, which would fit an Int32, so the refusal rests on the
  // type alone.
  level("Double for an Int32", Root("LevelData", {{"totalDistance", B::Kind::Primitive, NrbfPrimitiveType::Double, {}, 0}})
            .Int64(0), "expected an Int32, found Double");
  level("null for an Int32", Root("LevelData", {B::ObjectMember("currentLevel")}).Null(), "found Null");
  skins("Int32 for a Boolean", SkinsWithList(1, 1).ClassWithMembersAndTypes(5, "SaveGameItem",
            {B::Int32Member("isEquipped")}, 2).Int32(1), "Skins.gliderShips[0].isEquipped: expected a Boolean");
  skins("list is a string", Root("Skins", {B::StringMember("gliderShips")}).ObjectString(3, "x"),
        "Skins.gliderShips: expected a list, found a String");
  skins("_items is not an array",
        Root("Skins", {B::ObjectMember("gliderShips")}).Reference(3)
            .SystemClassWithMembers(3, "List", {"_items", "_size"}).ObjectString(4, "x").TypedInt32(0),
        "_items: expected a one-dimensional array");
  // The four nulls fill the four slots exactly, leaving _size 5 as the only thing wrong.
  skins("_size beyond the array", SkinsWithList(5, 4).NullMultiple256(4), "_size 5 exceeds the array length 4");
  skins("negative _size", SkinsWithList(-1, 0), "negative");
  // A few bytes declare 2147483647 slots, all covered by one null run. The error expected is about
  // item 0, so the refusal comes at the first empty item and not after walking the list.
  skins("huge _size over a huge empty array", SkinsWithList(0x7FFFFFFF, 0x7FFFFFFF).NullMultiple(0x7FFFFFFF),
        "Skins.gliderShips[0] is null");
  skins("item of another class", SkinsWithList(1, 1).ClassWithMembersAndTypes(5, "SaveChallengeItem", {}, 2),
        "Skins.gliderShips[0]: expected a SaveGameItem, found a SaveChallengeItem");
  // The boxed value is a plain Int32 like that of a ShipType, so only the class name of the box
  // shows the mismatch.
  skins("enumeration of another type", SkinsWithList(1, 1).ClassWithMembersAndTypes(5, "SaveGameItem",
            {B::ObjectMember("shipType")}, 2).ClassWithMembersAndTypes(-6, "ChallengeTypes", {B::Int32Member("value__")}, 2)
            .Int32(1), "shipType: expected a ShipType, found a ChallengeTypes");
  skins("enumeration without value__", SkinsWithList(1, 1).ClassWithMembersAndTypes(5, "SaveGameItem",
            {B::ObjectMember("shipType")}, 2).ClassWithMembersAndTypes(-6, "ShipType", {}, 2), "without value__");
  // No object with id 99 is written before the stream ends.
  skins("dangling list reference", Root("Skins", {B::ObjectMember("gliderShips")}).Reference(99), "dangling reference");
  // The array has id 4 and its single element refers to 4, so following references without a check
  // would not end.
  skins("array holding itself", SkinsWithList(1, 1).Reference(4), "reference cycle");
  // Class names come from the file and go into the message, where a line break is expected as \x0A
  // so that the error stays on one line.
  level("class name with a line break", Root("Level\nData", {}), "holds a Level\\x0AData, not a LevelData");
  skins("item class name with a line break", SkinsWithList(1, 1).ClassWithMembersAndTypes(5, "Save\rGameItem", {}, 2),
        "found a Save\\x0DGameItem");
  level("MethodCall record", Root("LevelData", {}).Start(B::Type::MethodCall), "MethodCall");

  for (const Case& c : cases) {
    // A decode that wrongly succeeds fails here too, as it has no error containing the expected
    // text.
    const std::string error = c.asSkins ? Decode<Skins>(c.bytes).Error() : Decode<LevelData>(c.bytes).Error();
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": '" << error << "'";
  }
}

TEST(SaveRecordsDecodeTest, EveryTruncatedSaveFileIsRefused) {
  for (const auto& sample : testing_support::SaveSamples()) {
    const std::vector<std::uint8_t> bytes = testing_support::EncodeAny(sample.record);
    // Runs through each proper prefix, from no bytes at all to one byte short of the whole. The
    // full length is left out because it decodes.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      const std::span<const std::uint8_t> cut(bytes.data(), length);
      const auto result = std::visit(
          [&](const auto& record) { return Decode<std::decay_t<decltype(record)>>(cut).Error(); }, sample.record);
      ASSERT_FALSE(result.empty()) << sample.name << " cut at " << length;
      // Length 0 may be reported as "empty"; other cuts have to be recognised as truncation and
      // not taken for some other damage.
      EXPECT_TRUE(result.find("truncated") != std::string::npos || result.find("empty") != std::string::npos)
          << sample.name << " cut at " << length << ": " << result;
    }
  }
}

// Files as the formatter writes them are read straight into the record, everything else by the
// general reader. Whatever a byte is changed to, the two must agree: the same record, or both
// refusing. The general reader's verdict is read through the tools' path, which always takes it.
TEST(SaveRecordsDecodeTest, AFileReadsAsTheGeneralReaderReadsItWhateverByteIsChanged) {
  for (const auto& sample : testing_support::SaveSamples()) {
    std::visit(
        [&](const auto& record) {
          using R = std::decay_t<decltype(record)>;
          const std::vector<std::uint8_t> bytes = Encode(record);
          for (std::size_t at = 0; at < bytes.size(); ++at) {
            // XOR with 1 flips the lowest bit and XOR with 0x80 the highest, so the byte always
            // changes: 0x05 becomes 0x04 and then 0x85.
            for (const std::uint8_t change : {std::uint8_t{1}, std::uint8_t{0x80}}) {
              // A fresh copy for each change keeps the stream exactly one byte away from the
              // original.
              std::vector<std::uint8_t> changed = bytes;
              changed[at] ^= change;
              const auto fast = Decode<R>(changed);
              const auto json = DecodeToJson(changed);
              // DecodeToJson is not told which record to expect, so a changed class name could
              // still give a valid result. Comparing the class with R's name turns that into a
              // refusal, as Decode<R> does.
              const auto general = json && (*json)["class"] == SaveRecordInfo<R>::className
                                       ? FromJson<R>(*json)
                                       : engine::Result<R>::Failure("not a " + std::string(SaveRecordInfo<R>::className));
              // The two must agree on whether the bytes are a record, but their error texts may
              // differ and are only printed. The first disagreement ends this sample, and the next
              // one still runs.
              ASSERT_EQ(fast.Ok(), general.Ok()) << sample.name << " byte " << at << " ^ " << int(change) << ": "
                                                 << (fast.Ok() ? general.Error() : fast.Error());
              if (fast.Ok()) {
                ASSERT_EQ(*fast, *general) << sample.name << " byte " << at << " ^ " << int(change);
              }
            }
          }
        },
        sample.record);
  }
}

}  // namespace
