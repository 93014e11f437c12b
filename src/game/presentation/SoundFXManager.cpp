/*
 * Loads the clips, publishes the instance in Awake and finds the audio source in Start, so the
 * instance can be reachable before its source is.
 */
#include "game/presentation/SoundFXManager.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "game/presentation/AudioClipList.h"

namespace game {

void SoundFXManager::Configure(engine::ComponentConfig& config) {
  if (config.Has("soundFx")) soundFx = ReadAudioClipList(config, "soundFx", kSlots);
}

void SoundFXManager::Awake() { engine::RegisterSingleton(Instance, *this); }

void SoundFXManager::Start() { sfxAudioSource = GetGameObject().GetComponent<engine::AudioSource>(); }

const engine::AudioClip* SoundFXManager::Clip(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= soundFx.size()) return nullptr;
  // The pointer leads into soundFx, so it must not be kept across a SetAudioClips call.
  return &soundFx[static_cast<std::size_t>(slot)];
}

}  // namespace game
