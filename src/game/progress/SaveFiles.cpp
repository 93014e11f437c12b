/*
 * Loads, writes, deletes and describes the save files, one per record type, with the file name
 * taken from SaveRecordInfo. ReadSaveFile does the reading and decoding without logging;
 * LoadSaveFile adds an error log for game code, while DescribeSaveFiles puts the outcome into
 * JSON. Failures come back as a state or a false result.
 */
#include "game/progress/SaveFiles.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {
namespace {

template <class Record>
SaveFileLoad<Record> ReadSaveFile(const engine::DataDirectory& directory) {
  constexpr std::string_view fileName = SaveRecordInfo<Record>::fileName;
  SaveFileLoad<Record> load;
  // A file that does not exist is no error: the state stays as constructed, and LoadSaveFile logs
  // nothing for it.
  if (!directory.Exists(fileName)) return load;
  // Set ahead of the two steps that can fail, so either early return reports damage; only a full
  // decode changes it to Loaded.
  load.state = SaveFileState::Damaged;
  auto bytes = directory.ReadBytes(fileName);
  if (!bytes) {
    load.error = bytes.Error();
    return load;
  }
  auto decoded = Decode<Record>(*bytes);
  if (!decoded) {
    load.error = decoded.Error();
    return load;
  }
  load.state = SaveFileState::Loaded;
  load.record = std::move(decoded).Value();
  return load;
}

}  // namespace

template <class Record>
SaveFileLoad<Record> LoadSaveFile(const engine::DataDirectory& directory) {
  SaveFileLoad<Record> load = ReadSaveFile<Record>(directory);
  if (load.state == SaveFileState::Damaged) {
    engine::Log::Error("save file \"" + std::string(SaveRecordInfo<Record>::fileName) +
                       "\" is damaged, keeping the starting values: " + load.error);
  }
  return load;
}

template <class Record>
bool WriteSaveFile(const engine::DataDirectory& directory, const Record& record) {
  // A failed write is logged and returned as false; the caller's record is untouched, so a later
  // save can try again.
  const auto written = directory.WriteBytes(SaveRecordInfo<Record>::fileName, Encode(record));
  if (!written) {
    engine::Log::Error("save file \"" + std::string(SaveRecordInfo<Record>::fileName) +
                       "\" not written: " + written.Error());
  }
  return written.Ok();
}

// The templates are defined in this source file, so other files can link only against the record
// types instantiated here. A new record type needs its own line below, and a describe call in
// DescribeSaveFiles to appear in the dump.
#define UPDRAFT_SAVE_FILE(R)                                                          \
  template SaveFileLoad<R> LoadSaveFile<R>(const engine::DataDirectory&);             \
  template bool WriteSaveFile<R>(const engine::DataDirectory&, const R&);
UPDRAFT_SAVE_FILE(LevelData)
UPDRAFT_SAVE_FILE(GoldAmount)
UPDRAFT_SAVE_FILE(GameStatsData)
UPDRAFT_SAVE_FILE(ChallengeTotalsData)
UPDRAFT_SAVE_FILE(ChallengeData)
UPDRAFT_SAVE_FILE(Skins)
#undef UPDRAFT_SAVE_FILE

bool DeleteSaveFiles(const engine::DataDirectory& directory) {
  // One failed deletion does not stop the loop: the remaining files are still tried, and the
  // result is true only if none failed.
  bool all = true;
  for (std::string_view fileName : SaveFileNames) {
    const auto deleted = directory.Delete(fileName);
    if (!deleted) {
      engine::Log::Error("save file \"" + std::string(fileName) + "\" not deleted: " + deleted.Error());
      all = false;
    }
  }
  return all;
}

nlohmann::json DescribeSaveFiles(const engine::DataDirectory& directory) {
  nlohmann::json files = nlohmann::json::object();
  // The argument serves only to pass the record type; its value is not used.
  auto describe = [&](auto record) {
    using Record = decltype(record);
    // Uses the silent reader, so describing a damaged file does not log the error again.
    const auto load = ReadSaveFile<Record>(directory);
    nlohmann::json& entry = files[std::string(SaveRecordInfo<Record>::fileName)];
    switch (load.state) {
      case SaveFileState::Absent: entry = "absent"; break;
      case SaveFileState::Loaded: entry = ToJson(*load.record); break;
      case SaveFileState::Damaged: entry = {{"error", load.error}}; break;
    }
  };
  describe(LevelData{});
  describe(GoldAmount{});
  describe(GameStatsData{});
  describe(ChallengeTotalsData{});
  describe(ChallengeData{});
  describe(Skins{});
  return files;
}

nlohmann::json DescribeRunningSaveFiles() {
  const engine::Engine* engine = engine::Engine::Current();
  // Null when no engine is running, as there is then no data directory to read.
  return engine ? DescribeSaveFiles(engine->Data()) : nlohmann::json(nullptr);
}

}  // namespace game
