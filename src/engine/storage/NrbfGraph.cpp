/*
 * Answers lookups on a decoded graph: members by name, array elements by index, objects and
 * libraries by id. Absence is an ordinary answer here, given as nullptr, a null value or an empty
 * text.
 */
#include "engine/storage/NrbfGraph.h"

#include <algorithm>

namespace engine {

std::string_view NrbfBareClassName(std::string_view name) {
  // Generic arguments ("List`1[[Item, Library, Version=1.0.0.0]]") hold dots of their own.
  const std::string_view head = name.substr(0, name.find('['));
  // For "Game.Outer+Item" the cut falls on the plus sign and leaves "Item".
  const std::size_t cut = head.find_last_of(".+");
  return cut == std::string_view::npos ? head : head.substr(cut + 1);
}

const NrbfValue* NrbfClassObject::Member(std::string_view name) const {
  const auto& names = info->memberNames;
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
    if (names[i] == name) return &values[i];
  }
  return nullptr;
}

std::string_view NrbfClassObject::BareName() const { return NrbfBareClassName(info->name); }

const NrbfValue& NrbfArrayObject::At(std::uint32_t index) const {
  // Static, so that the reference returned for an absent element stays valid.
  static const NrbfValue null;
  // The binary search relies on ascending entries. With entries at 0 and 4, index 2 lands on 4,
  // which differs, so the result is null.
  const auto it = std::lower_bound(entries.begin(), entries.end(), index,
                                   [](const auto& entry, std::uint32_t i) { return entry.first < i; });
  return it != entries.end() && it->first == index ? it->second : null;
}

const NrbfObject* NrbfGraph::Find(std::int32_t id) const {
  const auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : &it->second;
}

const NrbfObject* NrbfGraph::Resolve(const NrbfValue& value) const {
  const auto id = value.ReferenceId();
  return id ? Find(*id) : nullptr;
}

std::string_view NrbfGraph::LibraryName(std::int32_t libraryId) const {
  const auto it = libraries_.find(libraryId);
  return it == libraries_.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace engine
