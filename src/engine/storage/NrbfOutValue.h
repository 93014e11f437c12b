#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// What NrbfWriter writes: an object graph shaped like the game's save records. Classes belong to
// the writer's one library; their members are 32-bit integers, booleans, strings, enumeration
// values and lists of class objects.

struct NrbfOutMember;

struct NrbfOutClass {
  std::string name;  // bare class name, no namespace
  std::vector<NrbfOutMember> members;
};

// A value of an enumeration with an Int32 underlying type.
struct NrbfOutEnum {
  std::string enumName;
  std::int32_t value = 0;
};

// A generic list built by adding its items one by one to an empty list.
struct NrbfOutList {
  std::string itemClass;
  std::vector<NrbfOutClass> items;
  // Written as ObjectNull, as the formatter writes a list member that holds no list; needs no items.
  bool null = false;
};

using NrbfOutValue = std::variant<std::int32_t, bool, std::string, NrbfOutEnum, NrbfOutList>;

struct NrbfOutMember {
  std::string name;
  NrbfOutValue value;
};

}  // namespace engine
