#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/Result.h"
#include "game/save/SaveEnums.h"

namespace game {

// The six save records, with the members, types and order the files hold. The files are MS-NRBF
// streams as the standard .NET binary formatter writes them; every record class belongs to the
// library named below and is written under its bare class name.

// The library every record class belongs to. Fixed for good: it is written into every file.
inline constexpr std::string_view SaveLibraryName =
    "Updraft, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// File names as the game uses them: a slash and the name within the data directory.
inline constexpr std::string_view LevelDataFileName = "/levelData.dat";
inline constexpr std::string_view GoldAmountFileName = "/coinAccounts.dat";
inline constexpr std::string_view GameStatsDataFileName = "/playerstats.dat";
inline constexpr std::string_view ChallengeTotalsDataFileName = "/ChallengeInfo.dat";
inline constexpr std::string_view ChallengeDataFileName = "/Challenge.dat";
inline constexpr std::string_view SkinsFileName = "/skinsManager.dat";

// Each record class states its name in the file, its file (the six records only) and its members
// in file order: `Visit` hands each member with its stored name to a visitor, and the encoder,
// the decoder and both JSON directions all walk it, so they cannot disagree on a name or an order.

struct LevelData {
  static constexpr std::string_view className = "LevelData";
  static constexpr std::string_view fileName = LevelDataFileName;
  std::int32_t currentLevel = 0;
  std::int32_t levelExpLength = 0;  // written as 0, never read back
  std::int32_t totalDistance = 0;
  bool operator==(const LevelData&) const = default;

  template <class Self, class V>
  static void Visit(Self& r, V& v) {
    v("currentLevel", r.currentLevel);
    v("levelExpLength", r.levelExpLength);
    v("totalDistance", r.totalDistance);
  }
};

struct GoldAmount {
  static constexpr std::string_view className = "GoldAmount";
  static constexpr std::string_view fileName = GoldAmountFileName;
  std::int32_t goldCount = 0;         // spendable gold, shown to the player and spent on gliders
  std::int32_t currentGold = 0;       // gold of the run on this screen; 0 from the first frame
  std::int32_t currentTotalGold = 0;  // gold collected since the last challenge reset
  bool operator==(const GoldAmount&) const = default;

  template <class Self, class V>
  static void Visit(Self& r, V& v) {
    v("goldCount", r.goldCount);
    v("currentGold", r.currentGold);
    v("currentTotalGold", r.currentTotalGold);
  }
};

struct GameStatsData {
  static constexpr std::string_view className = "GameStatsData";
  static constexpr std::string_view fileName = GameStatsDataFileName;
  std::int32_t m_gamesPlayed = 0;
  std::int32_t m_totalCoinsCollected = 0;
  std::int32_t m_totalScores = 0;
  std::int32_t powerUpHitCount = 0;  // written, never read back: counted from 0 at every load
  std::int32_t m_totalAmountSpent = 0;
  std::int32_t totalBoostCount = 0;     // booster hits since the last challenge reset
  std::int32_t crashCount = 0;          // missile hits (not every crash) since the last challenge reset
  std::int32_t levelCompleteCount = 0;  // completed levels since the last challenge reset
  bool operator==(const GameStatsData&) const = default;

  template <class Self, class V>
  static void Visit(Self& r, V& v) {
    v("m_gamesPlayed", r.m_gamesPlayed);
    v("m_totalCoinsCollected", r.m_totalCoinsCollected);
    v("m_totalScores", r.m_totalScores);
    v("powerUpHitCount", r.powerUpHitCount);
    v("m_totalAmountSpent", r.m_totalAmountSpent);
    v("totalBoostCount", r.totalBoostCount);
    v("crashCount", r.crashCount);
    v("levelCompleteCount", r.levelCompleteCount);
  }
};

struct ChallengeTotalsData {
  static constexpr std::string_view className = "ChallengeTotalsData";
  static constexpr std::string_view fileName = ChallengeTotalsDataFileName;
  std::int32_t m_currentTotalCoinsDone = 0;
  std::int32_t m_currentTotalGamesDone = 0;
  std::int32_t m_currentTotalScoreDone = 0;
  std::int32_t m_currentTotalBoostDone = 0;
  bool operator==(const ChallengeTotalsData&) const = default;

  template <class Self, class V>
  static void Visit(Self& r, V& v) {
    v("m_currentTotalCoinsDone", r.m_currentTotalCoinsDone);
    v("m_currentTotalGamesDone", r.m_currentTotalGamesDone);
    v("m_currentTotalScoreDone", r.m_currentTotalScoreDone);
    v("m_currentTotalBoostDone", r.m_currentTotalBoostDone);
  }
};

struct SaveChallengeItem {
  static constexpr std::string_view className = "SaveChallengeItem";
  std::int32_t challengeNumber = 0;
  bool isActive = false;
  bool isCompleted = false;
  ChallengeTypes challengeType = ChallengeTypes::Coins;
  bool operator==(const SaveChallengeItem&) const = default;

  template <class Self, class V>
  static void Visit(Self& r, V& v) {
    v("challengeNumber", r.challengeNumber);
    v("isActive", r.isActive);
    v("isCompleted", r.isCompleted);
    v("challengeType", r.challengeType);
  }
};

struct ChallengeData {
  static constexpr std::string_view className = "ChallengeData";
  static constexpr std::string_view fileName = ChallengeDataFileName;
  std::string m_currentChallengeName;
  std::int32_t m_currentChallenge = 0;
  std::int32_t m_nextChallenge = 0;
  bool m_isChallengeCompleted = false;
  bool m_isChallengeActive = false;
  std::vector<SaveChallengeItem> challengesList;
  bool operator==(const ChallengeData&) const = default;

  template <class Self, class V>
  static void Visit(Self& r, V& v) {
    v("m_currentChallengeName", r.m_currentChallengeName);
    v("m_currentChallenge", r.m_currentChallenge);
    v("m_nextChallenge", r.m_nextChallenge);
    v("m_isChallengeCompleted", r.m_isChallengeCompleted);
    v("m_isChallengeActive", r.m_isChallengeActive);
    v("challengesList", r.challengesList);
  }
};

struct SaveGameItem {
  static constexpr std::string_view className = "SaveGameItem";
  ShipType shipType = static_cast<ShipType>(0);
  bool isEquipped = false;
  bool isUnlocked = false;
  bool operator==(const SaveGameItem&) const = default;

  template <class Self, class V>
  static void Visit(Self& r, V& v) {
    v("shipType", r.shipType);
    v("isEquipped", r.isEquipped);
    v("isUnlocked", r.isUnlocked);
  }
};

struct Skins {
  static constexpr std::string_view className = "Skins";
  static constexpr std::string_view fileName = SkinsFileName;
  std::int32_t currentSkin = 0;
  std::vector<SaveGameItem> gliderShips;
  bool operator==(const Skins&) const = default;

  template <class Self, class V>
  static void Visit(Self& r, V& v) {
    v("currentSkin", r.currentSkin);
    v("gliderShips", r.gliderShips);
  }
};

// Class name and file of each record.
template <class Record>
struct SaveRecordInfo {
  static constexpr std::string_view className = Record::className;
  static constexpr std::string_view fileName = Record::fileName;
};

// The six records. Everything done to "every record" walks this one list: the file and class
// names below, the compiled codec and file access, the tools' choice of a class by its name, the
// reset and the state dump.
template <class... Records>
struct SaveRecordList {
  // Calls `visit(std::type_identity<R>{})` for each record type R, in list order.
  template <class Visit>
  static constexpr void ForEach(Visit&& visit) {
    (visit(std::type_identity<Records>{}), ...);
  }
  static constexpr std::array<std::string_view, sizeof...(Records)> fileNames{SaveRecordInfo<Records>::fileName...};
  static constexpr std::array<std::string_view, sizeof...(Records)> classNames{SaveRecordInfo<Records>::className...};
};
using SaveRecordTypes = SaveRecordList<LevelData, GoldAmount, GameStatsData, ChallengeTotalsData, ChallengeData, Skins>;

inline constexpr auto SaveFileNames = SaveRecordTypes::fileNames;
inline constexpr auto SaveRecordClassNames = SaveRecordTypes::classNames;

// The bytes of a save file holding `record`. Lists are written as built by adding their items one
// by one to an empty list.
template <class Record>
std::vector<std::uint8_t> Encode(const Record& record);

// Decodes a whole save file. The root must be a class named like Record (a namespace is
// ignored); members are matched by name, unknown ones ignored, missing ones keep their defaults;
// a null string reads as empty, a null list as empty. Any other deviation is an error.
template <class Record>
engine::Result<Record> Decode(std::span<const std::uint8_t> bytes);

// For bytes that Decode<Record> refused: true when they come from a newer version of the game
// rather than from damage. That is a stream of a later format version, or a whole, intact stream
// whose root is this record's class but whose members do not fit this build's record (a member of
// another type). A file cut short, random bytes or another record are damage.
template <class Record>
bool FromNewerVersion(std::span<const std::uint8_t> bytes);

// JSON form: {"class": "LevelData", "members": {"currentLevel": 2, ...}}. Lists are arrays of
// member objects; enumeration values are {"name": "Kite", "value": 3} (name null for a number the
// enumeration does not name).
template <class Record>
nlohmann::json ToJson(const Record& record);

// Reads the JSON form. "class" may be left out; missing members take the record's defaults.
// Enumeration values may also be given as a bare name or number; a null list reads as empty. A
// wrong type, an unknown member,
// a number outside Int32 or a name/value pair that disagree is an error.
template <class Record>
engine::Result<Record> FromJson(const nlohmann::json& json);

// For the tools: the record class is taken from the file's root class or from `className`, which
// must be one of SaveRecordClassNames. Unlike the record, the JSON keeps a list that the file holds
// as null (a formatter writes ObjectNull for a list member never assigned) apart from an empty
// one: it is `null` in the JSON, and a `null` list in the JSON is written as ObjectNull.
engine::Result<nlohmann::json> DecodeToJson(std::span<const std::uint8_t> bytes);
engine::Result<std::vector<std::uint8_t>> EncodeFromJson(std::string_view className,
                                                         const nlohmann::json& json);

}  // namespace game
