/*
 * Checks the bytes that Encode produces for save records against three sources: streams assembled
 * record by record with NrbfStreamBuilder, stored output of Mono's formatter, and the general
 * writer behind EncodeFromJson. The builder-based expectations are computed from the same record
 * value the test encodes, so ids, record order and list padding are spelled out here a second
 * time. Records with lists share one helper for everything from the list record on, and pass it a
 * callback that writes the values of one item. ListLayout supplies what the record itself does not
 * show: the array length and the record for its empty slots.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/storage/NrbfStreamBuilder.h"
#include "game/save/MonoFixtures.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveSamples.h"

namespace {

using namespace game;
using B = testing_support::NrbfStreamBuilder;

const std::string kLib(SaveLibraryName);

// The list is a system class and names no library of its own, so the item type is qualified with
// the library inside the generic argument.
std::string ListName(const std::string& item) {
  return "System.Collections.Generic.List`1[[" + item + ", " + kLib + "]]";
}

// The stream of a record whose members are all Int32, written out record by record.
std::vector<std::uint8_t> ExpectedInts(const std::string& className,
                                      const std::vector<std::pair<std::string, std::int32_t>>& members) {
  // Names and types of all members come before the first value, so the members are walked twice in
  // the same order. The values carry no names; a different order would put them under the wrong
  // members.
  std::vector<B::Member> types;
  for (const auto& m : members) types.push_back(B::Int32Member(m.first));
  B b;
  // The root object is id 1 and the library id 2; the closing 2 ties the class to that library.
  b.Header(1).Library(2, kLib).ClassWithMembersAndTypes(1, className, types, 2);
  for (const auto& m : members) b.Int32(m.second);
  return b.End().Bytes();
}

// The values 1 to 8 in GameStatsData are all different, so two swapped members change the bytes,
// and -480 covers a negative number.
TEST(SaveRecordsEncodeTest, RecordsOfInt32MembersAreOneClassRecord) {
  EXPECT_EQ(Encode(LevelData{2, 0, 100}),
            ExpectedInts("LevelData", {{"currentLevel", 2}, {"levelExpLength", 0}, {"totalDistance", 100}}));
  EXPECT_EQ(Encode(GoldAmount{250, 7, -480}),
            ExpectedInts("GoldAmount", {{"goldCount", 250}, {"currentGold", 7}, {"currentTotalGold", -480}}));
  EXPECT_EQ(Encode(GameStatsData{1, 2, 3, 4, 5, 6, 7, 8}),
            ExpectedInts("GameStatsData", {{"m_gamesPlayed", 1}, {"m_totalCoinsCollected", 2}, {"m_totalScores", 3},
                                           {"powerUpHitCount", 4}, {"m_totalAmountSpent", 5}, {"totalBoostCount", 6},
                                           {"crashCount", 7}, {"levelCompleteCount", 8}}));
  EXPECT_EQ(Encode(ChallengeTotalsData{9, 10, 11, 12}),
            ExpectedInts("ChallengeTotalsData", {{"m_currentTotalCoinsDone", 9}, {"m_currentTotalGamesDone", 10},
                                                 {"m_currentTotalScoreDone", 11}, {"m_currentTotalBoostDone", 12}}));
}

// How a list of `count` items lays out its array: the length and the record for the empty slots.
struct ListLayout {
  int count;
  std::int32_t arrayLength;
  // Writes nothing when the array is full, otherwise a single record that stands for the whole run
  // of empty slots.
  std::function<void(B&)> emptySlots;
};

// One empty slot is a plain null, a longer run is a counted null: 5 items in 8 slots leave 3, 12
// items in 16 leave 4. The empty list must stay first, because the test of fresh records picks it
// by index.
const ListLayout kLayouts[] = {
    {0, 0, [](B&) {}},
    {3, 4, [](B& b) { b.Null(); }},
    {4, 4, [](B&) {}},
    {5, 8, [](B& b) { b.NullMultiple256(3); }},
    {12, 16, [](B& b) { b.NullMultiple256(4); }},
};

// The array and items of a list whose list record has id `listId`: array listId + 1, items
// after it, and the items' enumeration values numbered down from -(last item id + 1).
template <class Item, class WriteItemValues>
void ExpectListTail(B& b, std::int32_t listId, const std::vector<Item>& items, const ListLayout& layout,
                    const std::string& itemClass, const std::vector<B::Member>& itemMembers,
                    WriteItemValues writeValues) {
  // For a ChallengeData with 3 items the list is 4, the array 5, the items 6 to 8 and their
  // enumerations -9, -10 and -11.
  const std::int32_t arrayId = listId + 1;
  const auto n = static_cast<std::int32_t>(items.size());
  // The list refers to its array by id and then gives the item count twice, as _size and as
  // _version.
  b.SystemClassWithMembersAndTypes(listId, ListName(itemClass),
                                   {B::ClassMember("_items", itemClass + "[]", 2), B::Int32Member("_size"),
                                    B::Int32Member("_version")})
      .Reference(arrayId).Int32(n).Int32(n);
  // The length is the capacity, not the item count, so 5 items are announced as 8 elements.
  b.BinaryArray(arrayId, engine::NrbfArrayType::Single, {layout.arrayLength}, B::ClassMember("", itemClass, 2));
  // The elements are forward references; the item records start after the last slot is accounted
  // for. References and nulls together must add up to arrayLength.
  for (std::int32_t i = 0; i < n; ++i) b.Reference(arrayId + 1 + i);
  layout.emptySlots(b);
  const std::int32_t firstEnumId = -(arrayId + n + 1);
  for (std::int32_t i = 0; i < n; ++i) {
    // The first item carries the member names and types. Later items name its id as their
    // description and add just their values.
    if (i == 0) {
      b.ClassWithMembersAndTypes(arrayId + 1, itemClass, itemMembers, 2);
    } else {
      b.ClassWithId(arrayId + 1 + i, arrayId + 1);
    }
    // The first enumeration's id is passed along too, since later enumerations refer back to it
    // for their description just as the items do.
    writeValues(b, items[i], i == 0, firstEnumId - i, firstEnumId);
  }
}

std::vector<std::uint8_t> ExpectedChallengeData(const ChallengeData& d, const ListLayout& layout) {
  B b;
  // The name string takes id 3, which moves the list to 4.
  b.Header(1).Library(2, kLib)
      .ClassWithMembersAndTypes(1, "ChallengeData",
                                {B::StringMember("m_currentChallengeName"), B::Int32Member("m_currentChallenge"),
                                 B::Int32Member("m_nextChallenge"), B::BoolMember("m_isChallengeCompleted"),
                                 B::BoolMember("m_isChallengeActive"),
                                 B::SystemClassMember("challengesList", ListName("SaveChallengeItem"))},
                                2)
      .ObjectString(3, d.m_currentChallengeName).Int32(d.m_currentChallenge).Int32(d.m_nextChallenge)
      .Bool(d.m_isChallengeCompleted).Bool(d.m_isChallengeActive).Reference(4);
  ExpectListTail(b, 4, d.challengesList, layout, "SaveChallengeItem",
                 {B::Int32Member("challengeNumber"), B::BoolMember("isActive"), B::BoolMember("isCompleted"),
                  B::ClassMember("challengeType", "ChallengeTypes", 2)},
                 [](B& b, const SaveChallengeItem& item, bool first, std::int32_t enumId, std::int32_t firstEnumId) {
                   // Values follow the member order, so the enumeration comes last, as a nested
                   // class record written in place.
                   b.Int32(item.challengeNumber).Bool(item.isActive).Bool(item.isCompleted);
                   if (first) {
                     b.ClassWithMembersAndTypes(enumId, "ChallengeTypes", {B::Int32Member("value__")}, 2);
                   } else {
                     b.ClassWithId(enumId, firstEnumId);
                   }
                   // The number follows either kind of record, because ClassWithId leaves out the
                   // description but not the value.
                   b.Int32(static_cast<std::int32_t>(item.challengeType));
                 });
  return b.End().Bytes();
}

std::vector<std::uint8_t> ExpectedSkins(const Skins& s, const ListLayout& layout) {
  B b;
  // There is no string member here, so the list takes id 3 and its array id 4.
  b.Header(1).Library(2, kLib)
      .ClassWithMembersAndTypes(1, "Skins",
                                {B::Int32Member("currentSkin"), B::SystemClassMember("gliderShips", ListName("SaveGameItem"))},
                                2)
      .Int32(s.currentSkin).Reference(3);
  ExpectListTail(b, 3, s.gliderShips, layout, "SaveGameItem",
                 {B::ClassMember("shipType", "ShipType", 2), B::BoolMember("isEquipped"), B::BoolMember("isUnlocked")},
                 [](B& b, const SaveGameItem& item, bool first, std::int32_t enumId, std::int32_t firstEnumId) {
                   // shipType is the first member, so the enumeration record stands before the two
                   // flags.
                   if (first) {
                     b.ClassWithMembersAndTypes(enumId, "ShipType", {B::Int32Member("value__")}, 2);
                   } else {
                     b.ClassWithId(enumId, firstEnumId);
                   }
                   b.Int32(static_cast<std::int32_t>(item.shipType)).Bool(item.isEquipped).Bool(item.isUnlocked);
                 });
  return b.End().Bytes();
}

TEST(SaveRecordsEncodeTest, ListsTakeTheCapacityAndNullTheEmptySlots) {
  for (const ListLayout& layout : kLayouts) {
    SCOPED_TRACE(layout.count);
    ChallengeData challenges = testing_support::ChallengesOf(layout.count);
    // Values that differ between neighbours, such as active true beside completed false, make a
    // swap of two header members visible.
    challenges.m_currentChallengeName = "name";
    challenges.m_nextChallenge = 3;
    challenges.m_isChallengeActive = true;
    EXPECT_EQ(Encode(challenges), ExpectedChallengeData(challenges, layout));
    const Skins skins = testing_support::GlidersOf(layout.count);
    EXPECT_EQ(Encode(skins), ExpectedSkins(skins, layout));
  }
}

TEST(SaveRecordsEncodeTest, AFreshChallengeDataStillWritesItsEmptyStringAndEmptyArray) {
  // The name gets a string record with id 3 even when nothing was assigned, so the list keeps id
  // 4.
  EXPECT_EQ(Encode(ChallengeData{}), ExpectedChallengeData(ChallengeData{}, kLayouts[0]));
  EXPECT_EQ(Encode(Skins{}), ExpectedSkins(Skins{}, kLayouts[0]));
}

// These expectations do not pass through the builder, so a misunderstanding of the format shared
// by Encode and the helpers above would still show here.
TEST(SaveRecordsEncodeTest, BytesEqualFilesWrittenByMonosFormatter) {
  ChallengeData challenges;
  challenges.challengesList = {{0, false, true, ChallengeTypes::Coins},
                               {1, false, true, ChallengeTypes::Games},
                               {2, true, false, ChallengeTypes::Boost},
                               {3, false, false, ChallengeTypes::Crash},
                               {4, false, false, ChallengeTypes::CompleteLevel}};
  EXPECT_EQ(Encode(challenges), testing_support::FromHex(testing_support::MonoChallengeData5));

  Skins skins;
  skins.currentSkin = 2;
  skins.gliderShips = {{ShipType::normalShip, false, true}, {ShipType::Kite, true, true},
                       {ShipType::StarCraft_04, false, true}};
  EXPECT_EQ(Encode(skins), testing_support::FromHex(testing_support::MonoSkins3));
}

// Records are written straight from their members; the tools write through the general graph
// writer. Both must give the same bytes for every record, lists of every length among them.
TEST(SaveRecordsEncodeTest, RecordsAreWrittenAsTheGeneralWriterWritesThem) {
  std::vector<testing_support::SaveSample> samples = testing_support::SaveSamples();
  // 8 items fill their array exactly and 9 are the first to need the next size; 300 gives a long
  // list with ids too large for one byte.
  for (int count : {1, 2, 8, 9, 300}) {
    samples.push_back({"ChallengeData" + std::to_string(count), testing_support::ChallengesOf(count)});
    samples.push_back({"Skins" + std::to_string(count), testing_support::GlidersOf(count)});
  }
  for (const auto& sample : samples) {
    const auto general = std::visit(
        [](const auto& r) {
          return EncodeFromJson(SaveRecordInfo<std::decay_t<decltype(r)>>::className, ToJson(r));
        },
        sample.record);
    // A failed result has no bytes to compare, so the test stops here with the writer's own
    // message.
    ASSERT_TRUE(general.Ok()) << sample.name << ": " << general.Error();
    EXPECT_EQ(testing_support::EncodeAny(sample.record), *general) << sample.name;
  }
}

}  // namespace
