#pragma once

#include <span>
#include <string_view>

#include "engine/storage/Result.h"

namespace engine {

class DataDirectory;
class PreferenceStore;

// Erasing the player's progress, some files of the data directory and every preference key, as
// one step: after a kill at any moment the next start finds either everything as it was or
// everything erased, never a mix.
//
// The erase first writes a marker file naming the files to erase. Once the marker is on disk the
// erase counts as made: the files go, then the keys, then the marker. A start that finds the
// marker (the process was killed in between) finishes the erase before anything reads the store.
class ProgressErase {
 public:
  static constexpr std::string_view MarkerFileName = "/erase.pending";

  // Fails, with nothing erased, when the marker cannot be written (writes held, a full disk). When
  // the marker is written but a file or the keys cannot be erased now, the erase is finished by
  // the next start, and until then every write of this run is held: nothing this run saves could
  // survive that finish, so nothing is saved. Either way the result is a success.
  static Result<void> Run(DataDirectory& directory, PreferenceStore& prefs, std::span<const std::string_view> files);

  // Finishes an erase a kill interrupted; nothing to do without the marker. A marker that does not
  // read as one names no files: it is reported and removed, and nothing else is touched.
  static void FinishPending(DataDirectory& directory, PreferenceStore& prefs);
};

}  // namespace engine
