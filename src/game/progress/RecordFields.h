#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/scene/ComponentConfig.h"
#include "game/save/SaveEnums.h"

namespace game {

// The fields of one entry of a designers' record list (a challenge, a glider). Every field is
// required unless a default is given; an error names the file, the object and the entry's field
// ("challenges[3].steps"), and so does a field that no read asked for.
class RecordFields {
 public:
  RecordFields(engine::ComponentConfig& config, std::string_view list, std::size_t index, engine::DataNode entry);

  std::string String(std::string_view name);
  std::int32_t Int(std::string_view name);
  bool Bool(std::string_view name, bool fallback);
  // An enumeration value by its name in the save files ("TotalCoins", "StarCraft_04").
  template <class E>
  E Enum(std::string_view name) {
    const engine::DataNode v = Required(name);
    if (!v.IsString()) Fail(name, "expected the name of a " + std::string(EnumNames<E>::typeName));
    if (auto value = EnumFromName<E>(std::string(v.String()))) return *value;
    Fail(name, "no " + std::string(EnumNames<E>::typeName) + " named '" + std::string(v.String()) + "'");
  }

  void CheckAllRead() const;
  [[noreturn]] void Fail(std::string_view field, const std::string& message) const;

 private:
  engine::DataNode Required(std::string_view name);

  engine::ComponentConfig& config_;
  std::string list_;
  std::string prefix_;  // "challenges[3]"
  engine::DataNode entry_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace game
