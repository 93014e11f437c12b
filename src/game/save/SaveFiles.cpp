/*
 * Loads, writes, deletes and describes the save files, falling back to a file's previous
 * generation when the current one is missing or does not decode. One silent reader serves both
 * loading and describing; loading adds the log lines and places a hold on a file from a newer
 * version. Writing passes along a check that decides whether the bytes being replaced may become
 * the previous generation. Marker registration ties two preference keys to their files through a
 * similar check.
 */
#include "game/save/SaveFiles.h"

#include <tuple>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveMarkers.h"
#include "engine/storage/Storage.h"
#include "game/save/PrefKeys.h"

namespace game {
namespace {

// Decodes bytes into `load` and sets Loaded only on success. The reason for a failure goes to the
// string the caller picks, so the errors of the current file and of its previous generation stay
// apart.
template <class Record>
bool DecodeInto(const engine::Result<std::vector<std::uint8_t>>& bytes, SaveFileLoad<Record>& load, std::string& error) {
  if (!bytes) {
    error = bytes.Error();
    return false;
  }
  auto decoded = Decode<Record>(*bytes);
  if (!decoded) {
    error = decoded.Error();
    return false;
  }
  load.state = SaveFileState::Loaded;
  load.record = std::move(decoded).Value();
  return true;
}

// Used for log and report texts only: when the directory gives no path, the bare file name stands
// in, so a message can still name the file.
template <class Record>
std::string FullPath(const engine::DataDirectory& directory, bool previous) {
  constexpr std::string_view fileName = SaveRecordInfo<Record>::fileName;
  const auto path = previous ? directory.PreviousPathOf(fileName) : directory.PathOf(fileName);
  return path ? path->string() : std::string(fileName);
}

// The current file, or its previous generation when the current one is missing or damaged.
template <class Record>
SaveFileLoad<Record> ReadSaveFile(const engine::DataDirectory& directory) {
  constexpr std::string_view fileName = SaveRecordInfo<Record>::fileName;
  SaveFileLoad<Record> load;
  const bool current = directory.Exists(fileName);
  const bool previous = directory.PreviousExists(fileName);
  // Absent means that neither generation exists; a lone previous generation is still tried below.
  if (!current && !previous) return load;
  if (current) {
    const auto bytes = directory.ReadBytes(fileName);
    if (DecodeInto(bytes, load, load.error)) return load;
    // Asked only after decoding failed. Testing `bytes` first matters, since a failed read has no
    // bytes to look at.
    load.fromNewerVersion = bytes && FromNewerVersion<Record>(*bytes);
  } else {
    // LoadSaveFile compares against this exact text to choose its wording, so the two must change
    // together.
    load.error = "missing";
  }
  // On success the state becomes Loaded while `load.error` still says why the current file was
  // passed over. A filled error therefore does not mean that there is no record; the state decides
  // that.
  if (previous && DecodeInto(directory.ReadPreviousBytes(fileName), load, load.previousError)) {
    load.fromPrevious = true;
    return load;
  }
  load.state = SaveFileState::Damaged;
  return load;
}

}  // namespace

template <class Record>
SaveFileLoad<Record> LoadSaveFile(const engine::DataDirectory& directory) {
  SaveFileLoad<Record> load = ReadSaveFile<Record>(directory);
  const std::string file = FullPath<Record>(directory, false);
  const std::string previous = FullPath<Record>(directory, true);
  // A file that could not be read is left as it is by the saves of this run (see DataDirectory).
  const bool unreadable = directory.Unreadable(SaveRecordInfo<Record>::fileName);
  // Handled before the other cases because it can occur with either outcome: Loaded from the
  // previous generation, or Damaged.
  if (load.fromNewerVersion) {
    // The hold is placed even when the previous generation loaded, as saves of this run would
    // otherwise replace the newer file with an older form of the record.
    directory.HoldFile(SaveRecordInfo<Record>::fileName, "it comes from a newer version of the game");
    // An empty `previousError` here means there was no previous generation to try, so the text
    // mentions a damaged one only when its decode really failed.
    const std::string from = load.fromPrevious           ? "; using its previous generation '" + previous + "'"
                             : load.previousError.empty() ? "; keeping the starting values"
                                                          : "; its previous generation '" + previous + "' is damaged (" +
                                                                load.previousError + "), keeping the starting values";
    engine::Log::Error("save file '" + file + "' comes from a newer version of the game (" + load.error + ")" + from +
                       "; this run leaves the file as it is");
    return load;
  }
  const std::string what = load.error == "missing" ? std::string("missing")
                           : unreadable            ? "unreadable (" + load.error + ")"
                                                   : "damaged (" + load.error + ")";
  const std::string kept = unreadable ? ", keeping the starting values and leaving the file as it is"
                                      : ", keeping the starting values";
  // Tested first because a fallback load has state Loaded. A current file that decoded, or an
  // absent one, matches none of these branches and logs nothing.
  if (load.fromPrevious) {
    engine::Log::Error("save file '" + file + "' is " + what + "; using its previous generation '" + previous + "'");
  } else if (load.state == SaveFileState::Damaged && load.previousError.empty()) {
    engine::Log::Error("save file '" + file + "' is " + what + kept);
  } else if (load.state == SaveFileState::Damaged) {
    engine::Log::Error("save file '" + file + "' is " + what + " and so is its previous generation '" + previous + "' (" +
                       load.previousError + ")" + kept);
  }
  return load;
}

template <class Record>
bool WriteSaveFile(const engine::DataDirectory& directory, const Record& record) {
  // Only a file that decodes as this record is kept as the previous generation.
  auto intact = [](std::span<const std::uint8_t> bytes) { return Decode<Record>(bytes).Ok(); };
  // The check is run on bytes handed to it, not on `record`: a file that no longer decodes must
  // not push out a good previous generation.
  const auto written = directory.WriteBytes(SaveRecordInfo<Record>::fileName, Encode(record), intact);
  if (!written) {
    // A run on a directory another game has was told so once, at its start; a file held by its
    // load was named in the load's line.
    if (!directory.InUseElsewhere() && !directory.FileHeld(SaveRecordInfo<Record>::fileName))
      engine::Log::Error("save file '" + FullPath<Record>(directory, false) + "' not written: " + written.Error());
    // Outside the condition above, so a failed write is reported here even when its log line is
    // held back.
    engine::Storage::ReportNotKept("save file '" + FullPath<Record>(directory, false) + "' not written: " + written.Error());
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
const decltype(FileAccessOf(SaveRecordTypes{})) saveFileAccess = FileAccessOf(SaveRecordTypes{});

namespace {

// Ties a marker key and its value to the file of `Record`, with a check that judges the content of
// that file.
template <class Record>
void RegisterMarker(std::string_view key) {
  engine::SaveMarkers::Register(key, PrefKeys::MarkerValue, SaveRecordInfo<Record>::fileName,
                                [](std::span<const std::uint8_t> bytes) {
                                  // A newer version's file passes although this build cannot
                                  // decode it, in line with LoadSaveFile, which keeps such a file
                                  // instead of treating it as lost.
                                  return Decode<Record>(bytes).Ok() || FromNewerVersion<Record>(bytes);
                                });
}

}  // namespace

void RegisterSaveMarkers() {
  // These two keys are the ones flagged as markers in AllPrefKeys; each must be paired with the
  // record whose file it announces.
  RegisterMarker<LevelData>(PrefKeys::Levels);
  RegisterMarker<Skins>(PrefKeys::SkinsManager);
}

bool DeleteSaveFiles(const engine::DataDirectory& directory) {
  bool all = true;
  for (std::string_view fileName : SaveFileNames) {
    const auto deleted = directory.Delete(fileName);
    if (!deleted) {
      if (!directory.InUseElsewhere())
        engine::Log::Error("save file '" + directory.Path().string() + std::string(fileName) + "' not deleted: " + deleted.Error());
      // Stands outside the logging condition, so a directory in use elsewhere still makes the
      // result false, only without a log line. The remaining files are tried either way.
      all = false;
    }
  }
  return all;
}

nlohmann::json DescribeSaveFiles(const engine::DataDirectory& directory) {
  nlohmann::json files = nlohmann::json::object();
  SaveRecordTypes::ForEach([&](auto type) {
    using Record = typename decltype(type)::type;
    // Reads the files afresh through the silent reader, so describing them neither logs nor places
    // a hold.
    const auto load = ReadSaveFile<Record>(directory);
    nlohmann::json& entry = files[std::string(SaveRecordInfo<Record>::fileName)];
    switch (load.state) {
      case SaveFileState::Absent: entry = "absent"; break;
      // Also covers a record taken from the previous generation, which is shown just like one from
      // the current file.
      case SaveFileState::Loaded: entry = ToJson(*load.record); break;
      case SaveFileState::Damaged:
        entry = {{"error", load.error}};
        if (load.fromNewerVersion) entry["fromNewerVersion"] = true;
        break;
    }
  });
  return files;
}

nlohmann::json DescribeRunningSaveFiles() {
  const engine::Engine* engine = engine::Engine::Current();
  // JSON null stands for no current engine, as there is then no data directory to describe.
  return engine ? DescribeSaveFiles(engine->Data()) : nlohmann::json(nullptr);
}

}  // namespace game
