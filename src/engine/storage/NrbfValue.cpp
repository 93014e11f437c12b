/*
 * Turns decoded stream values into plain C++ integers and booleans, and gives the type names used
 * in messages. Both conversions test the declared primitive type first and the stored variant
 * alternative second, and answer nullopt when either does not match.
 */
#include "engine/storage/NrbfValue.h"

#include <limits>

namespace engine {

std::optional<std::int64_t> NrbfValue::AsInteger() const {
  const NrbfPrimitive* primitive = Primitive();
  if (primitive == nullptr) return std::nullopt;
  // The type is tested before the stored value because TimeSpan and DateTime also hold 64-bit
  // ticks and would otherwise pass as integers.
  switch (primitive->type) {
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::SByte:
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16:
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
      break;
    default:
      return std::nullopt;
  }
  if (const auto* s = std::get_if<std::int64_t>(&primitive->value)) return *s;
  if (const auto* u = std::get_if<std::uint64_t>(&primitive->value)) {
    // 9223372036854775807 is returned, while 9223372036854775808 gives nullopt instead of wrapping
    // to a negative number.
    if (*u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(*u);
    }
  }
  return std::nullopt;
}

// Nothing is converted: an integer 1, a null or a reference gives nullopt, not true or false.
std::optional<bool> NrbfValue::AsBoolean() const {
  const NrbfPrimitive* primitive = Primitive();
  if (primitive == nullptr || primitive->type != NrbfPrimitiveType::Boolean) return std::nullopt;
  if (const auto* b = std::get_if<bool>(&primitive->value)) return *b;
  return std::nullopt;
}

std::string NrbfValue::Describe() const {
  if (IsNull()) return "Null";
  if (ReferenceId()) return "Reference";
  // Primitive() cannot be null here, since the variant's other two alternatives have already
  // returned.
  return NrbfPrimitiveTypeName(Primitive()->type);
}

const char* NrbfPrimitiveTypeName(NrbfPrimitiveType type) {
  switch (type) {
    case NrbfPrimitiveType::Boolean: return "Boolean";
    case NrbfPrimitiveType::Byte: return "Byte";
    case NrbfPrimitiveType::Char: return "Char";
    case NrbfPrimitiveType::Decimal: return "Decimal";
    case NrbfPrimitiveType::Double: return "Double";
    case NrbfPrimitiveType::Int16: return "Int16";
    case NrbfPrimitiveType::Int32: return "Int32";
    case NrbfPrimitiveType::Int64: return "Int64";
    case NrbfPrimitiveType::SByte: return "SByte";
    case NrbfPrimitiveType::Single: return "Single";
    case NrbfPrimitiveType::TimeSpan: return "TimeSpan";
    case NrbfPrimitiveType::DateTime: return "DateTime";
    case NrbfPrimitiveType::UInt16: return "UInt16";
    case NrbfPrimitiveType::UInt32: return "UInt32";
    case NrbfPrimitiveType::UInt64: return "UInt64";
    case NrbfPrimitiveType::Null: return "Null";
    case NrbfPrimitiveType::String: return "String";
  }
  // Reached by a type value that has no case above, such as an unlisted byte cast to the enum.
  return "unknown primitive";
}

}  // namespace engine
