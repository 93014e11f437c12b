/*
 * Holds one process-wide record of why progress is not kept, where an empty text means that it is.
 * Begin clears the record, then fills it from what the directory and the store report; later
 * failures arrive through ReportNotKept. A report made before Begin is lost to that reset.
 */
#include "engine/storage/Storage.h"

#include "engine/core/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveMarkers.h"

namespace engine {
namespace {

struct StorageState {
  std::string problem;
  bool noticeTaken = false;
};

StorageState& State() {
  static StorageState state;
  return state;
}

}  // namespace

void Storage::Reset() { State() = StorageState{}; }

void Storage::Begin(DataDirectory& directory, PreferenceStore& prefs) {
  Reset();
  if (directory.InUseElsewhere()) {
    const std::string line = "another Updraft is using the data directory '" + directory.Path().string() +
                             "'; this run's progress is not kept";
    Log::Error(line);
    ReportNotKept(line);
    // Must come before Recover below, so that markers set again stay in memory and the other
    // process's file is left alone.
    prefs.HoldWrites(directory.HeldBecause());
  } else {
    // Only logged: a missing lock does not stop this run from saving.
    if (!directory.LockProblem().empty()) {
      Log::Info("data directory '" + directory.Path().string() + "' cannot be locked (" + directory.LockProblem() +
                "): a second Updraft started on it would not be noticed");
    }
    if (!directory.WriteProblem().empty()) {
      const std::string line = "data directory '" + directory.Path().string() + "' cannot be written (" +
                               directory.WriteProblem() + "): this run's progress will not be kept";
      Log::Error(line);
      ReportNotKept(line);
    }
    // Checked after the directory, whose problem therefore wins when both exist.
    if (prefs.WritesHeldByLoad()) {
      ReportNotKept("the preference file '" + prefs.File().string() + "' " +
                    (prefs.State() == PreferenceStore::LoadState::Newer ? "comes from a newer version of the game"
                                                                        : "could not be read") +
                    ", so it is not replaced this run");
    }
  }
  if (!prefs.MarkersKnown()) SaveMarkers::Recover(directory, prefs);
}

void Storage::ReportNotKept(std::string_view reason) {
  StorageState& s = State();
  // An empty reason gets a stock text, since storing it as given would read as progress kept.
  if (s.problem.empty()) s.problem = reason.empty() ? std::string("progress is not being saved") : std::string(reason);
}

bool Storage::ProgressKept() { return State().problem.empty(); }

const std::string& Storage::Problem() { return State().problem; }

bool Storage::TakeNotice() {
  StorageState& s = State();
  // After one report the first call returns true and the next false; further reports do not bring
  // the notice back, only Reset does.
  if (s.problem.empty() || s.noticeTaken) return false;
  s.noticeTaken = true;
  return true;
}

}  // namespace engine
