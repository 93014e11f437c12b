// The save file codec: the MS-NRBF reader (engine::NrbfReader) and the six save records over it
// (game::Decode, with its direct path for files laid out as the formatter writes them, and
// game::DecodeToJson). Any bytes are either refused with a reason or decoded, the same way by both
// paths; what decodes is encoded again, and decoding that gives the same record, and the same bytes
// once more.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/storage/NrbfReader.h"
#include "game/save/SaveRecords.h"

namespace {

// Errors go to the log and to the save tool's output as one line each.
bool OneLine(const std::string& error) {
  for (const unsigned char c : error)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

template <class Record>
void RoundTripRecord(std::span<const std::uint8_t> bytes) {
  const auto decoded = game::Decode<Record>(bytes);
  if (!decoded) {
    FUZZ_CHECK(!decoded.Error().empty(), "a refused save file gives no reason");
    FUZZ_CHECK(OneLine(decoded.Error()), "a save file's error is not one printable line");
    return;
  }
  // The record is read straight from files laid out as the formatter writes them, and through the
  // general reader otherwise; both ways must agree on what a file holds.
  if (const auto json = game::DecodeToJson(bytes); json && json->at("class") == Record::className) {
    const auto general = game::FromJson<Record>(*json);
    FUZZ_CHECK(general.Ok() && *general == *decoded, "the two ways of decoding a save file disagree");
  }
  const std::vector<std::uint8_t> encoded = game::Encode(*decoded);
  const auto again = game::Decode<Record>(encoded);
  FUZZ_CHECK(again.Ok(), "an encoded record does not decode");
  FUZZ_CHECK(*again == *decoded, "a record decoded again differs from the one encoded");
  FUZZ_CHECK(game::Encode(*again) == encoded, "encoding the same record twice gives different bytes");
}

// The tools' path, which keeps null lists apart from empty ones.
void RoundTripJson(std::span<const std::uint8_t> bytes) {
  const auto json = game::DecodeToJson(bytes);
  if (!json) return;
  const std::string className = json->at("class").get<std::string>();
  const auto encoded = game::EncodeFromJson(className, *json);
  FUZZ_CHECK(encoded.Ok(), "a decoded save file's JSON does not encode");
  const auto again = game::DecodeToJson(*encoded);
  FUZZ_CHECK(again.Ok(), "a save file encoded from JSON does not decode");
  FUZZ_CHECK(*again == *json, "JSON decoded again differs from the JSON encoded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto graph = engine::NrbfReader::Read(bytes);
  if (!graph) {
    FUZZ_CHECK(!graph.Error().empty(), "a refused stream gives no reason");
    FUZZ_CHECK(OneLine(graph.Error()), "the reader's error is not one printable line");
    game::SaveRecordTypes::ForEach([&](auto type) {
      FUZZ_CHECK(!game::Decode<typename decltype(type)::type>(bytes).Ok(),
                 "a record decoded from a stream the reader refuses");
    });
    return 0;
  }
  FUZZ_CHECK(graph->Root() != nullptr, "a decoded graph has no root object");
  game::SaveRecordTypes::ForEach([&](auto type) { RoundTripRecord<typename decltype(type)::type>(bytes); });
  RoundTripJson(bytes);
  return 0;
}
