/*
 * Moves each save record between memory and its own file in a data directory, and describes those
 * files as JSON. Loading and describing share one reader, which sorts a file into absent, damaged
 * or loaded. Logging sits outside that reader, so a description reports damage in its result
 * without writing to the log. A failed write or delete is logged and returned as false.
 */
#include "game/progress/save/SaveFiles.h"

#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {
namespace {

template <class Record>
SaveFileLoad<Record> ReadSaveFile(const engine::DataDirectory& directory) {
  constexpr std::string_view fileName = SaveRecordInfo<Record>::fileName;
  SaveFileLoad<Record> load;
  if (!directory.Exists(fileName)) return load;
  // Set before the read, so both early returns below carry it; only a complete decode replaces it
  // with Loaded.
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
  // An absent file passes without a log line; the caller tells the cases apart by the returned
  // state.
  if (load.state == SaveFileState::Damaged) {
    engine::Log::Error("save file \"" + std::string(SaveRecordInfo<Record>::fileName) +
                       "\" is damaged, keeping the starting values: " + load.error);
  }
  return load;
}

template <class Record>
bool WriteSaveFile(const engine::DataDirectory& directory, const Record& record) {
  const auto written = directory.WriteBytes(SaveRecordInfo<Record>::fileName, Encode(record));
  if (!written) {
    engine::Log::Error("save file \"" + std::string(SaveRecordInfo<Record>::fileName) +
                       "\" not written: " + written.Error());
  }
  return written.Ok();
}

namespace {

template <class... Records>
constexpr auto FileAccessOf(SaveRecordList<Records...>) {
  return std::make_tuple(std::make_tuple(&LoadSaveFile<Records>, &WriteSaveFile<Records>)...);
}

}  // namespace

// Compiles every record's load and write here, from the one list (see saveRecordCodecs).
extern const decltype(FileAccessOf(SaveRecordTypes{})) saveFileAccess;
// Taking the addresses instantiates the templates for each listed record. The extern declaration
// above is needed because a namespace-scope const would otherwise have internal linkage.
const decltype(FileAccessOf(SaveRecordTypes{})) saveFileAccess = FileAccessOf(SaveRecordTypes{});

bool DeleteSaveFiles(const engine::DataDirectory& directory) {
  bool all = true;
  for (std::string_view fileName : SaveFileNames) {
    const auto deleted = directory.Delete(fileName);
    if (!deleted) {
      engine::Log::Error("save file \"" + std::string(fileName) + "\" not deleted: " + deleted.Error());
      // One failure makes the result false, but the loop goes on and still tries the remaining
      // files.
      all = false;
    }
  }
  return all;
}

nlohmann::json DescribeSaveFiles(const engine::DataDirectory& directory) {
  nlohmann::json files = nlohmann::json::object();
  SaveRecordTypes::ForEach([&](auto type) {
    using Record = typename decltype(type)::type;
    const auto load = ReadSaveFile<Record>(directory);
    nlohmann::json& entry = files[std::string(SaveRecordInfo<Record>::fileName)];
    switch (load.state) {
      case SaveFileState::Absent: entry = "absent"; break;
      // The dereference relies on ReadSaveFile setting Loaded only together with a record.
      case SaveFileState::Loaded: entry = ToJson(*load.record); break;
      case SaveFileState::Damaged: entry = {{"error", load.error}}; break;
    }
  });
  return files;
}

nlohmann::json DescribeRunningSaveFiles() {
  const engine::Engine* engine = engine::Engine::Current();
  // Gives JSON null when there is no current engine, which differs from the object returned
  // otherwise.
  return engine ? DescribeSaveFiles(engine->Data()) : nlohmann::json(nullptr);
}

}  // namespace game
