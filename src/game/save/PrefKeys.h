#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// The four key texts the game keeps as named constants.
struct PlayerConstants {
  static constexpr std::string_view Levels = "Levels";
  static constexpr std::string_view Distance = "Distance";
  static constexpr std::string_view CurrentSkin = "CurrentBall";
  static constexpr std::string_view SkinsManager = "SkinsManager";
};

// Every preference key the game uses.
namespace PrefKeys {

// Marker: present once "/levelData.dat" has been written; the level progression reads the file
// only when it exists, and starts at level 1 otherwise. The marker key is written after its file.
inline constexpr std::string_view Levels = PlayerConstants::Levels;
// Best distance of any run; 0 when absent.
inline constexpr std::string_view Distance = PlayerConstants::Distance;
// Initial glider index before "/skinsManager.dat" is read; 0 when absent. Nothing writes it.
inline constexpr std::string_view CurrentBall = PlayerConstants::CurrentSkin;
// Marker: present once the glider catalogue has saved; "/skinsManager.dat" is read only then.
// Written after every catalogue save, even one that could not write the file.
inline constexpr std::string_view SkinsManager = PlayerConstants::SkinsManager;
// The games-played count; written, never read.
inline constexpr std::string_view PlayCount = "PlayCount";
// Game overs so far; 0 when absent.
inline constexpr std::string_view DeathCount = "DeathCount";
// 1 once the store page has been opened; 0 when absent.
inline constexpr std::string_view HasRated = "HasRated";

// The value of both marker keys. Only their presence is ever tested.
inline constexpr std::int32_t MarkerValue = 20;

}  // namespace PrefKeys

struct PrefKeyInfo {
  std::string_view key;
  bool isMarker;               // only presence matters
  std::int32_t valueWhenAbsent;  // what a read of the absent key gives
};

inline constexpr std::array<PrefKeyInfo, 7> AllPrefKeys = {{
    {PrefKeys::Levels, true, 0},
    {PrefKeys::Distance, false, 0},
    {PrefKeys::CurrentBall, false, 0},
    {PrefKeys::SkinsManager, true, 0},
    {PrefKeys::PlayCount, false, 0},
    {PrefKeys::DeathCount, false, 0},
    {PrefKeys::HasRated, false, 0},
}};

}  // namespace game
