/*
 * Builds the save records that the save tests encode, decode and compare. ChallengesOf and
 * GlidersOf make lists of a chosen length with predictable contents, and SaveSamples combines them
 * with hand-picked edge values into labelled samples. A sample holds its record in a variant, so
 * callers reach the concrete type through std::visit, as the two helpers at the end do.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "game/save/SaveRecords.h"

namespace testing_support {

// Has no body because it is used just inside decltype: deduction unpacks the types of a
// SaveRecordList into a variant, so the variant follows that list by itself.
template <class... Records>
std::variant<Records...> VariantOf(game::SaveRecordList<Records...>);
// Any one of the six records.
using AnySaveRecord = decltype(VariantOf(game::SaveRecordTypes{}));

struct SaveSample {
  // A label for failure messages, not the class name; LevelDataExtremes, for instance, holds a
  // LevelData.
  std::string name;
  AnySaveRecord record;
};

inline game::ChallengeData ChallengesOf(int count) {
  game::ChallengeData data;
  for (int i = 0; i < count; ++i) {
    // The last item is active and those before it are completed. Types repeat after ten items, so
    // item 10 has number 0 again.
    data.challengesList.push_back({i, i == count - 1, i < count - 1, static_cast<game::ChallengeTypes>(i % 10)});
  }
  return data;
}

inline game::Skins GlidersOf(int count) {
  game::Skins skins;
  skins.currentSkin = count / 2;
  for (int i = 0; i < count; ++i) {
    // Ship numbers run from 1 to 18 and then start over. The equipped item is the one currentSkin
    // points to, and every third item is locked: 2, 5, 8 and so on.
    skins.gliderShips.push_back({static_cast<game::ShipType>(i % 18 + 1), i == count / 2, i % 3 != 2});
  }
  return skins;
}

// One or more records of each class, with lists of 0, 3, 4, 5 and 12 items (item arrays of
// length 0, 4, 4, 8 and 16), the Int32 extremes, a string beyond ASCII and enumeration numbers
// that name no value.
inline std::vector<SaveSample> SaveSamples() {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  std::vector<SaveSample> samples;
  samples.push_back({"LevelData", game::LevelData{2, 0, 100}});
  samples.push_back({"LevelDataExtremes", game::LevelData{kMax, kMin, -1}});
  samples.push_back({"GoldAmount", game::GoldAmount{250, 7, 480}});
  samples.push_back({"GameStatsData", game::GameStatsData{1, 2, 3, 4, 5, 6, 7, kMax}});
  samples.push_back({"ChallengeTotalsData", game::ChallengeTotalsData{120, 9, kMin, 0}});
  for (int count : {0, 3, 4, 5, 12}) {
    samples.push_back({"ChallengeData" + std::to_string(count), ChallengesOf(count)});
    samples.push_back({"Skins" + std::to_string(count), GlidersOf(count)});
  }
  game::ChallengeData header = ChallengesOf(1);
  // Two characters take more than one byte in UTF-8, so a length counted in characters, 12, would
  // differ from the 15 bytes.
  header.m_currentChallengeName = "Zürich ✓ = 3";
  header.m_currentChallenge = -4;
  header.m_nextChallenge = kMax;
  header.m_isChallengeCompleted = true;
  header.m_isChallengeActive = true;
  header.challengesList[0].challengeType = static_cast<game::ChallengeTypes>(-3);
  samples.push_back({"ChallengeDataHeader", header});
  game::Skins unnamed = GlidersOf(2);
  // GlidersOf starts numbering at 1, so these numbers have to be set by hand.
  unnamed.gliderShips[0].shipType = static_cast<game::ShipType>(0);
  unnamed.gliderShips[1].shipType = static_cast<game::ShipType>(99);
  samples.push_back({"SkinsUnnamedModels", unnamed});
  return samples;
}

inline std::vector<std::uint8_t> EncodeAny(const AnySaveRecord& record) {
  return std::visit([](const auto& r) { return game::Encode(r); }, record);
}

inline std::string ClassNameOf(const AnySaveRecord& record) {
  return std::visit([](const auto& r) { return std::string(game::SaveRecordInfo<std::decay_t<decltype(r)>>::className); },
                    record);
}

}  // namespace testing_support
