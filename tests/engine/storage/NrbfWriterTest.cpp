/*
 * Writes small object graphs with NrbfWriter and checks them two ways: by reading the bytes back
 * through NrbfReader, and by searching for an exact byte sequence. The ids are the thread through
 * both larger tests, because records refer to each other by id and the expected numbers follow
 * from the order in which the members are met. The two short tests cover the static helpers for
 * list capacity and list class names.
 */
#include "engine/storage/NrbfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/NrbfReader.h"

namespace {

using engine::NrbfArrayObject;
using engine::NrbfClassObject;
using engine::NrbfOutClass;
using engine::NrbfOutEnum;
using engine::NrbfOutList;
using engine::NrbfReader;
using engine::NrbfStringObject;
using engine::NrbfWriter;

TEST(NrbfWriterTest, ListCapacityGrowsAsByAddingOneByOne) {
  // Each pair is an item count and the capacity expected for it. Capacity is 0 for an empty list,
  // then 4, then doubles when exceeded: 9 items outgrow 4 and 8 and so get 16, and 513 outgrow 512
  // and get 1024.
  const std::pair<std::size_t, std::uint32_t> cases[] = {
      {0, 0}, {1, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {12, 16}, {17, 32}, {513, 1024},
  };
  for (const auto& [count, capacity] : cases) EXPECT_EQ(NrbfWriter::ListCapacity(count), capacity) << count;
}

TEST(NrbfWriterTest, ListClassNameCarriesTheItemsLibrary) {
  EXPECT_EQ(NrbfWriter::ListClassName("Item", "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
            "System.Collections.Generic.List`1[[Item, Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]");
}

// The enum value is n % 3, so Item(1) carries kind 1, the value__ read back at the end of the
// round trip test.
NrbfOutClass Item(std::int32_t n) { return NrbfOutClass{"Item", {{"n", n}, {"kind", NrbfOutEnum{"Kind", n % 3}}}}; }

TEST(NrbfWriterTest, IdsFollowTheFormattersOrderAndReadBack) {
  NrbfOutClass root{"Root",
                    {{"empty", std::string()},
                     {"text", std::string("x")},
                     {"kind", NrbfOutEnum{"Kind", 2}},
                     {"flag", true},
                     {"items", NrbfOutList{"Item", {Item(0), Item(1)}}}}};
  const auto bytes = NrbfWriter("Lib").Write(root);
  auto graph = NrbfReader::Read(bytes);
  ASSERT_TRUE(graph.Ok()) << graph.Error();

  // root 1, library 2, "" 3, "x" 4, enum -5, list 6, array 7, items 8 and 9, their enums -10, -11.
  const auto& r = std::get<NrbfClassObject>(*graph->Root());
  // Objects and enum values draw from one counter, but enum ids are negative: -5 falls between the
  // string 4 and the list 6. A new member in root would shift the ids after it.
  EXPECT_EQ(r.Member("empty")->ReferenceId(), 3);
  EXPECT_EQ(std::get<NrbfStringObject>(*graph->Find(3)).text, "");
  EXPECT_EQ(r.Member("text")->ReferenceId(), 4);
  EXPECT_EQ(r.Member("kind")->ReferenceId(), -5);
  EXPECT_EQ(r.Member("flag")->AsBoolean(), true);
  EXPECT_EQ(r.Member("items")->ReferenceId(), 6);
  const auto& list = std::get<NrbfClassObject>(*graph->Find(6));
  EXPECT_EQ(list.Member("_items")->ReferenceId(), 7);
  EXPECT_EQ(list.Member("_size")->AsInteger(), 2);
  EXPECT_EQ(list.Member("_version")->AsInteger(), 2);
  const auto& array = std::get<NrbfArrayObject>(*graph->Find(7));
  // The array is as long as the capacity for two items, 4, not as long as the item count, so the
  // slots from index 2 on read as null.
  EXPECT_EQ(array.length, 4u);
  EXPECT_EQ(array.At(0).ReferenceId(), 8);
  EXPECT_EQ(array.At(1).ReferenceId(), 9);
  EXPECT_TRUE(array.At(2).IsNull());
  const auto& second = std::get<NrbfClassObject>(*graph->Find(9));
  EXPECT_EQ(second.info, std::get<NrbfClassObject>(*graph->Find(8)).info) << "ClassWithId reuses the first item";
  EXPECT_EQ(second.Member("kind")->ReferenceId(), -11);
  const auto& enumValue = std::get<NrbfClassObject>(*graph->Find(-11));
  EXPECT_EQ(enumValue.info, std::get<NrbfClassObject>(*graph->Find(-5)).info);
  EXPECT_EQ(enumValue.Member("value__")->AsInteger(), 1);
  EXPECT_EQ(graph->LibraryName(2), "Lib");
}

TEST(NrbfWriterTest, MoreThan255EmptySlotsAreOneObjectNullMultiple) {
  NrbfOutList list{"Item", {}};
  // With 513 items the capacity is 1024, which leaves 511 empty slots, more than a one-byte count
  // can hold.
  for (int i = 0; i < 513; ++i) list.items.push_back(NrbfOutClass{"Item", {{"n", i}}});
  const auto bytes = NrbfWriter("Lib").Write(NrbfOutClass{"Root", {{"items", list}}});

  // root 1, library 2, list 3, array 4, items 5..517: the last reference, then 511 nulls.
  const std::uint8_t tail[] = {0x09, 0x05, 0x02, 0x00, 0x00, 0x0E, 0xFF, 0x01, 0x00, 0x00};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(tail), std::end(tail)), bytes.end());
  auto graph = NrbfReader::Read(bytes);
  ASSERT_TRUE(graph.Ok()) << graph.Error();
  const auto& array = std::get<NrbfArrayObject>(*graph->Find(4));
  EXPECT_EQ(array.length, 1024u);
  // The reader keeps entries for the 513 filled slots alone; the trailing nulls show up in length
  // but not in entries.
  EXPECT_EQ(array.entries.size(), 513u);
}

}  // namespace
