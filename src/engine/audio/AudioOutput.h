#pragma once

// Sound: clips, sources on scene objects, and the output they play through. The output is a small
// interface with a silent one here (it records every playing, for headless runs and tests) and a
// mixer one in platform/sdl; the program picks one in one place (app/Application). Depends on core
// and scene; never includes the runtime, a platform or SDL.

#include "engine/audio/AudioClip.h"
#include "engine/core/Ids.h"

namespace engine {

// Where sources' sounds go. Volume is 0 to 1; pitch 1 is normal speed (and length).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Starts `clip` for `source`. A one-shot plays over whatever the source is already playing;
  // otherwise it takes the place of the source's earlier sound.
  virtual void Play(ComponentId source, const AudioClip& clip, float volume, float pitch, bool oneShot) = 0;
  // Stops every sound of `source`.
  virtual void Stop(ComponentId source) = 0;
  // Once a frame, on the frame thread: an output may finish work it started in the background.
  virtual void Update() {}
  // The player's volumes (0 to 1), applied on top of every source's own volume; an output without
  // a mixer ignores them.
  virtual void SetVolumes(float /*music*/, float /*effects*/) {}

  // The output sources play through: the one installed last, else a silent one.
  static AudioOutput& Current();
  // Makes `output` the current one (nullptr: the silent fallback) and returns the one it replaces.
  static AudioOutput* Install(AudioOutput* output);
};

}  // namespace engine
