/*
 * Reads one object of a configuration list field by field and turns a missing, mistyped or
 * out-of-range value into a failure that carries the entry's position. Each successful lookup is
 * noted in read_, so CheckAllRead must come after the last read. Fail does not return, which is
 * why the code after a check uses the value without testing it again.
 */
#include "game/progress/RecordFields.h"

#include <optional>

namespace game {

RecordFields::RecordFields(engine::ComponentConfig& config, std::string_view list, std::size_t index,
                           engine::DataNode entry)
    : config_(config), list_(list), prefix_(std::string(list) + "[" + std::to_string(index) + "]"), entry_(entry) {
  if (!entry_.IsObject()) config_.Fail(list_, prefix_ + ": expected an object");
}

void RecordFields::Fail(std::string_view field, const std::string& message) const {
  config_.Fail(list_, prefix_ + "." + std::string(field) + ": " + message);
}

engine::DataNode RecordFields::Required(std::string_view name) {
  const engine::DataNode value = entry_.Find(name);
  if (!value) Fail(name, "missing");
  read_.emplace(name);
  return value;
}

std::string RecordFields::String(std::string_view name) {
  const engine::DataNode v = Required(name);
  if (!v.IsString()) Fail(name, "expected a string");
  return std::string(v.String());
}

std::int32_t RecordFields::Int(std::string_view name) {
  const engine::DataNode v = Required(name);
  if (!v.IsWhole()) Fail(name, "expected a whole number");
  // A whole number can still be too large: 3000000000 exceeds 2147483647, so the conversion yields
  // no value.
  const std::optional<std::int32_t> whole = v.WholeAs<std::int32_t>();
  if (!whole) Fail(name, "outside the 32-bit range");
  return *whole;
}

bool RecordFields::Bool(std::string_view name, bool fallback) {
  const engine::DataNode value = entry_.Find(name);
  // An absent optional field needs no note in read_, because CheckAllRead walks only the keys that
  // are present.
  if (!value) return fallback;
  read_.emplace(name);
  if (!value.IsBool()) Fail(name, "expected true or false");
  return value.Bool();
}

void RecordFields::CheckAllRead() const {
  for (std::size_t i = 0; i < entry_.Size(); ++i)
    if (!read_.contains(entry_.KeyAt(i))) Fail(entry_.KeyAt(i), "unknown field");
}

}  // namespace game
