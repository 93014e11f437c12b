#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/DataDirectory.h"
#include "game/save/SaveRecords.h"

namespace game {

enum class SaveFileState {
  Absent,   // no file: the first-launch case
  Loaded,   // `record` holds the decoded record
  Damaged,  // the file exists but is not an intact record of its class; `error` says why
};

template <class Record>
struct SaveFileLoad {
  SaveFileState state = SaveFileState::Absent;
  std::optional<Record> record;  // set exactly when Loaded
  std::string error;             // why the current file was not used ("missing" or the damage)
  bool fromPrevious = false;     // Loaded from the previous generation of the file
  std::string previousError;     // why the previous generation was not used either
  // The current file comes from a newer version of the game (see FromNewerVersion): `error` says
  // what this build could not read in it, and LoadSaveFile holds the file's writes for the run.
  bool fromNewerVersion = false;
};

// Loads a record from its file in `directory`, decoding the whole file before returning. When
// the current file is missing or damaged and its previous generation (kept by WriteSaveFile) is
// intact, the record comes from that generation, with one error line naming both. When neither
// can be used, one error line names them and the state is Damaged. Owners copy members only from
// `record`, so a damaged file leaves them exactly as a missing one does; their next save
// replaces it. A current file from a newer version of the game is read as a damaged one would be,
// but no save of this run replaces it (nor its previous generation): its one line says so.
//
//   if (auto loaded = LoadSaveFile<LevelData>(dir); loaded.record) {
//     currentLevel = loaded.record->currentLevel;
//   }
template <class Record>
SaveFileLoad<Record> LoadSaveFile(const engine::DataDirectory& directory);

// Rewrites the record's whole file atomically; an intact old file becomes the previous
// generation. A failure logs one error line naming the file, leaves the old file as it was, and
// returns false. Marker keys are the owner's to write.
template <class Record>
bool WriteSaveFile(const engine::DataDirectory& directory, const Record& record);

// Makes the two marker keys known to the engine with the files they mark ("Levels" for
// "/levelData.dat", "SkinsManager" for "/skinsManager.dat"), so that a run whose preference file
// could not be used finds them again from the files (engine::SaveMarkers). A file that decodes as
// its record, or comes from a newer version of the game, vouches for its marker.
void RegisterSaveMarkers();

// Deletes all six save files (the reset of saved progress). Missing files are fine; a file that
// cannot be deleted logs one error line. False if any remains.
bool DeleteSaveFiles(const engine::DataDirectory& directory);

// For each of the six files, by its name ("/levelData.dat"): the decoded record as JSON (see
// ToJson), the string "absent", or {"error": "..."}. Logs nothing.
nlohmann::json DescribeSaveFiles(const engine::DataDirectory& directory);
// The same for the running game's data directory; null when no game runs.
nlohmann::json DescribeRunningSaveFiles();

}  // namespace game
