#pragma once

#include <string>
#include <string_view>

namespace engine {

class DataDirectory;
class PreferenceStore;

// Whether this run's progress is being kept on disk. Anything that finds that it is not (a data
// directory that cannot be written, a save or preference write that failed, writes held back)
// reports it here; a window reads it to show the player a small notice, once.
class Storage {
 public:
  // A fresh record for a new run.
  static void Reset();
  // The start of a run over `directory` and its preference store: a fresh record, then one error
  // line (stderr, and the log where it can be written) for a directory that cannot be written.
  // When the store did not load its intact current file, its markers say nothing of the save
  // files, so they are found again from the files present (SaveMarkers): a save file that holds
  // its record is read whatever the store lost. A store whose file is not replaced this run (it
  // could not be read, or comes from a newer version) is reported as progress not kept.
  // When another process has the directory, one error line says so and neither the save files
  // nor the store is written this run.
  static void Begin(DataDirectory& directory, PreferenceStore& prefs);
  // Progress is not being kept; the first reason given is the one kept.
  static void ReportNotKept(std::string_view reason);

  static bool ProgressKept();
  // Why progress is not being kept; empty while it is.
  static const std::string& Problem();
  // True exactly once after progress stopped being kept: the caller shows the notice then.
  static bool TakeNotice();
};

}  // namespace engine
