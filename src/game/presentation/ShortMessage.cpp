/*
 * Reads an optional one-clip list from the screen's data and plays it from OnEnable.
 */
#include "game/presentation/ShortMessage.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "game/presentation/AudioClipList.h"

namespace game {

void ShortMessage::Configure(engine::ComponentConfig& config) {
  // Without the key the list stays as it was, and an empty one means silence.
  if (config.Has("sound")) sound = ReadAudioClipList(config, "sound", 1);
}

void ShortMessage::OnEnable() {
  engine::AudioSource* source = GetGameObject().GetComponent<engine::AudioSource>();
  if (source && !sound.empty()) source->PlayOneShot(sound.front());
}

}  // namespace game
