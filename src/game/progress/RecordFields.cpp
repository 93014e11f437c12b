/*
 * Reads one JSON entry field by field with type and range checks, remembering the name of each
 * field asked for. After the last read, CheckAllRead compares those names with the entry's keys to
 * catch misspelt or surplus fields. The entry is held by reference and must outlive the reader.
 */
#include "game/progress/RecordFields.h"

#include <limits>

namespace game {

RecordFields::RecordFields(engine::ComponentConfig& config, std::string_view list, std::size_t index,
                           const nlohmann::json& entry)
    : config_(config), list_(list), prefix_(std::string(list) + "[" + std::to_string(index) + "]"), entry_(entry) {
  if (!entry_.is_object()) config_.Fail(list_, prefix_ + ": expected an object");
}

void RecordFields::Fail(std::string_view field, const std::string& message) const {
  config_.Fail(list_, prefix_ + "." + std::string(field) + ": " + message);
}

const nlohmann::json& RecordFields::Required(std::string_view name) {
  const auto it = entry_.find(name);
  // Fail does not return, so the iterator is valid below.
  if (it == entry_.end()) Fail(name, "missing");
  read_.emplace(name);
  return *it;
}

std::string RecordFields::String(std::string_view name) {
  const nlohmann::json& v = Required(name);
  if (!v.is_string()) Fail(name, "expected a string");
  return v.get<std::string>();
}

std::int32_t RecordFields::Int(std::string_view name) {
  const nlohmann::json& v = Required(name);
  if (!v.is_number_integer()) Fail(name, "expected a whole number");
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Unsigned values are checked before any signed conversion: 18446744073709551615 read as a
  // signed 64-bit number would become -1 and pass the range test below.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)) Fail(name, "outside the 32-bit range");
    return static_cast<std::int32_t>(v.get<std::uint64_t>());
  }
  const auto wide = v.get<std::int64_t>();
  if (wide < kMin || wide > kMax) Fail(name, "outside the 32-bit range");
  return static_cast<std::int32_t>(wide);
}

bool RecordFields::Bool(std::string_view name, bool fallback) {
  const auto it = entry_.find(name);
  // The fallback covers only an absent field; a present null or number is still an error.
  if (it == entry_.end()) return fallback;
  read_.emplace(name);
  if (!it->is_boolean()) Fail(name, "expected true or false");
  return it->get<bool>();
}

void RecordFields::CheckAllRead() const {
  for (const auto& [key, value] : entry_.items())
    if (!read_.contains(key)) Fail(key, "unknown field");
}

}  // namespace game
