/*
 * Keeps one program-wide pointer to the output in use; it is not owned, so an output must be
 * uninstalled before it is destroyed.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/audio/SilentAudio.h"

namespace engine {
namespace {

AudioOutput* installed = nullptr;

}  // namespace

AudioOutput& AudioOutput::Current() {
  static SilentAudio fallback;
  return installed ? *installed : fallback;
}

AudioOutput* AudioOutput::Install(AudioOutput* output) {
  AudioOutput* previous = installed;
  installed = output;
  return previous;
}

}  // namespace engine
