#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>

#include "game/save/SaveRecords.h"

namespace game {

// Saved lists are applied to the in-memory lists by position, never by search: saved item i
// reaches entry i only when their identity fields agree. Saved items past the end of the entries
// are ignored; entries past the end of the saved list keep their values.
//
// `savedIdentity(item)` and `entryIdentity(entry)` give comparable identities; `apply(item, entry)`
// copies the saved fields. Returns how many items were applied.
template <std::ranges::random_access_range Saved, std::ranges::random_access_range Entries,
          class SavedIdentity, class EntryIdentity, class Apply>
std::size_t ApplyByPosition(const Saved& saved, Entries&& entries, SavedIdentity savedIdentity,
                            EntryIdentity entryIdentity, Apply apply) {
  std::size_t applied = 0;
  const auto count = std::min<std::size_t>(std::ranges::size(saved), std::ranges::size(entries));
  auto item = std::ranges::begin(saved);
  auto entry = std::ranges::begin(entries);
  for (std::size_t i = 0; i < count; ++i, ++item, ++entry) {
    if (savedIdentity(*item) == entryIdentity(*entry)) {
      apply(*item, *entry);
      ++applied;
    }
  }
  return applied;
}

// A challenge is identified by its number and its type.
inline std::pair<std::int32_t, ChallengeTypes> ChallengeIdentity(const SaveChallengeItem& item) {
  return {item.challengeNumber, item.challengeType};
}

// A glider is identified by its model.
inline ShipType GliderIdentity(const SaveGameItem& item) { return item.shipType; }

}  // namespace game
