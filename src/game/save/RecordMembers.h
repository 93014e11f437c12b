#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace game {

// A manager that keeps a save record holds it as a base, so the record's members are its fields.
// Its copy out to the file, its copy in from the file and its part of the state dump all walk the
// record's own `Visit`: a member added to the record is saved, loaded and dumped with no second
// list to keep up to date. The few members a manager treats apart are named at its call.

// The record with the named members put back to the record's defaults: for members the file
// holds at a fixed value whatever the manager has.
template <class Record, class... T>
Record WithDefaults(Record record, T Record::*... members) {
  const Record defaults{};
  ((record.*members = defaults.*members), ...);
  return record;
}

// Copies `loaded` over `held`, keeping the named members of `held` as they are: for members the
// file holds but the manager never reads back.
template <class Record, class... T>
void TakeLoaded(Record& held, const Record& loaded, T Record::*... kept) {
  Record next = loaded;
  ((next.*kept = held.*kept), ...);
  held = std::move(next);
}

// A member's key in the dump where it is not the member's stored name.
struct DumpName {
  std::string_view member;
  std::string_view key;
};

// Writes each member of `record` into the object `out` (turning a null `out` into one), under its
// stored name or under the key `renamed` gives it.
template <class Record>
void DescribeMembers(const Record& record, nlohmann::json& out, std::initializer_list<DumpName> renamed = {}) {
  auto put = [&](std::string_view name, const auto& value) {
    for (const DumpName& r : renamed)
      if (r.member == name) name = r.key;
    out[std::string(name)] = value;
  };
  Record::Visit(record, put);
}

}  // namespace game
