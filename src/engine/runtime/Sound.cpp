/*
 * Forwards sound levels to the current engine; with none, reads give the defaults and changes are
 * dropped.
 */
#include "engine/runtime/Sound.h"

#include "engine/runtime/Engine.h"

namespace engine {

SoundLevels Sound::Levels() {
  const Engine* engine = Engine::Current();
  return engine ? engine->GetSoundLevels() : SoundLevels{};
}

void Sound::SetLevels(const SoundLevels& levels) {
  if (Engine* engine = Engine::Current()) engine->SetSoundLevels(levels);
}

}  // namespace engine
