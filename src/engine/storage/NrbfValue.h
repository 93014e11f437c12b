#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/storage/NrbfTypes.h"

namespace engine {

// A primitive as the stream holds it. Integers keep their sign class; Char is its UTF-8 text,
// Decimal its decimal text; TimeSpan and DateTime are their raw 64-bit ticks.
struct NrbfPrimitive {
  NrbfPrimitiveType type = NrbfPrimitiveType::Int32;
  std::variant<bool, std::int64_t, std::uint64_t, double, std::string> value;
};

// One member value or array element of a decoded stream: a null, a primitive, or the id of an
// object in the graph. Every object record (class, array, string) is kept in the graph under its
// id, even when it was written inline, so a value never owns an object.
class NrbfValue {
 public:
  NrbfValue() = default;
  static NrbfValue Null() { return NrbfValue(); }
  static NrbfValue Reference(std::int32_t id) { return NrbfValue(Data(std::in_place_index<2>, id)); }
  static NrbfValue Of(NrbfPrimitive primitive) {
    return NrbfValue(Data(std::in_place_index<1>, std::move(primitive)));
  }

  bool IsNull() const { return data_.index() == 0; }
  const NrbfPrimitive* Primitive() const { return std::get_if<1>(&data_); }
  std::optional<std::int32_t> ReferenceId() const {
    if (const auto* id = std::get_if<2>(&data_)) return *id;
    return std::nullopt;
  }

  // The value of an integer primitive of any width and sign, if it fits in 64 signed bits.
  std::optional<std::int64_t> AsInteger() const;
  std::optional<bool> AsBoolean() const;
  // "Null", "Reference", or the primitive's type name; for error messages.
  std::string Describe() const;

 private:
  using Data = std::variant<std::monostate, NrbfPrimitive, std::int32_t>;
  explicit NrbfValue(Data data) : data_(std::move(data)) {}

  Data data_;
};

const char* NrbfPrimitiveTypeName(NrbfPrimitiveType type);

}  // namespace engine
