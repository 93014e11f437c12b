#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/NrbfOutValue.h"

namespace engine {

// Writes an object graph the way the standard .NET binary formatter writes it, byte for byte:
// header, the library, the root as a class record with member names and types and its values,
// then every object it reaches (list, item array, items) in the formatter's breadth-first order,
// and the message end. In particular:
// - object ids come from one counter: root 1, library 2, then each string, list, array and item
//   in the order the formatter meets it; every string takes an id, even an empty one (each string
//   member is written as its own object: the formatter would instead refer back to a string object
//   that two members share, which our records, holding one string each, never have);
// - a class already written is written again as ClassWithId reusing the first one's metadata;
// - an enumeration value is an inline class record with the one member value__; it takes the
//   next id of the counter, negated;
// - a list's item array is as long as the list's capacity (0, 4, 8, 16, ...); its empty slots are
//   one ObjectNull, one ObjectNullMultiple256 for 2 to 255, or one ObjectNullMultiple beyond.
class NrbfWriter {
 public:
  explicit NrbfWriter(std::string libraryName) : libraryName_(std::move(libraryName)) {}

  std::vector<std::uint8_t> Write(const NrbfOutClass& root) const;

  const std::string& LibraryName() const { return libraryName_; }

  // The formatter's name for a generic list of `itemClass` from `libraryName`:
  // System.Collections.Generic.List`1[[Item, Library, Version=..., ...]].
  static std::string ListClassName(std::string_view itemClass, std::string_view libraryName);
  // The capacity of a list after `count` items were added one by one to an empty list.
  static std::uint32_t ListCapacity(std::size_t count);

 private:
  std::string libraryName_;
};

}  // namespace engine
