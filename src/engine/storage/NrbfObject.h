#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/NrbfTypes.h"
#include "engine/storage/NrbfValue.h"

namespace engine {

// The declared type of a member or of an array's elements.
struct NrbfMemberType {
  NrbfBinaryType kind = NrbfBinaryType::Object;
  NrbfPrimitiveType primitive = NrbfPrimitiveType::Null;  // Primitive and PrimitiveArray only
  std::string className;                                  // SystemClass and Class only
  std::int32_t libraryId = 0;                             // Class only
};

// A class record's metadata, shared by every object that reuses it through ClassWithId.
struct NrbfClassInfo {
  std::string name;               // as written, possibly with a namespace
  std::optional<std::int32_t> libraryId;  // none for system classes
  std::vector<std::string> memberNames;
  std::vector<NrbfMemberType> memberTypes;  // empty when the record carried no type information
};

struct NrbfClassObject {
  std::int32_t id = 0;
  std::shared_ptr<const NrbfClassInfo> info;
  std::vector<NrbfValue> values;  // in the order of info->memberNames

  // The value of the member with this exact name, or nullptr if the class has no such member.
  const NrbfValue* Member(std::string_view name) const;
  // The class name without namespace or enclosing classes: "LevelData" for "Game.LevelData".
  std::string_view BareName() const;
};

struct NrbfArrayObject {
  std::int32_t id = 0;
  std::vector<std::int32_t> lengths;  // one per rank
  NrbfMemberType elementType;
  std::uint32_t length = 0;  // total number of elements
  // The elements that are not null, by ascending index. Runs of nulls take no memory, so an array
  // costs memory in proportion to the bytes of the stream that describe it.
  std::vector<std::pair<std::uint32_t, NrbfValue>> entries;

  // The element at `index`; a null value for a null slot or an index past the end.
  const NrbfValue& At(std::uint32_t index) const;
};

struct NrbfStringObject {
  std::int32_t id = 0;
  std::string text;  // UTF-8; invalid sequences in the stream were replaced by U+FFFD
};

using NrbfObject = std::variant<NrbfClassObject, NrbfArrayObject, NrbfStringObject>;

// "LevelData" for "Game.LevelData" or "Outer+LevelData"; "List`1" for a generic list; an array
// class name loses its brackets.
std::string_view NrbfBareClassName(std::string_view name);

}  // namespace engine
