#pragma once

#include <memory>

#include "engine/audio/ClipStream.h"
#include "engine/audio/SampleStream.h"

struct SDL_RWops;

namespace engine {

// A clip as a mono 16-bit WAV file that SDL reads through its RWops interface, its samples
// synthesised as they are read (a ClipStream, or a ComposedStream for a piece of hours): the mixer's music player streams a long piece without
// the piece ever being whole in memory, and plays it at the music volume like any music file.
class StreamedWave {
 public:
  // The file, which owns the stream and lets it go when closed (Mix_LoadMUS_RW with freesrc does);
  // nullptr when SDL could not make one.
  static SDL_RWops* Open(std::unique_ptr<SampleStream> stream);
  static SDL_RWops* Open(ClipStream stream) { return Open(std::make_unique<ClipStream>(std::move(stream))); }
};

}  // namespace engine
