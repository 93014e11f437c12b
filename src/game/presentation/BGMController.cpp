/*
 * Plays the first configured clip once when the component starts, through the audio source on its
 * own object.
 */
#include "game/presentation/BGMController.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "game/presentation/AudioClipList.h"

namespace game {

void BGMController::Configure(engine::ComponentConfig& config) {
  // The minimum of 1 makes bgm[0] valid whenever the key is given; without the key the list may
  // stay empty, so users test for that.
  if (config.Has("bgm")) bgm = ReadAudioClipList(config, "bgm", 1);
}

void BGMController::Describe(nlohmann::json& out) const {
  const engine::AudioSource* source = SFXAudio();
  out = {{"clip", bgm.empty() ? "" : bgm[0].name}, {"playing", source && source->IsPlaying()}};
}

void BGMController::Awake() {
  if (engine::RegisterSingleton(Instance, *this)) engine::DontDestroyOnLoad(&GetGameObject());
}

void BGMController::Start() {
  engine::AudioSource* source = GetGameObject().GetComponent<engine::AudioSource>();
  sfxAudioSource = source;
  if (source && !bgm.empty()) source->PlayOneShot(bgm[0]);
}

}  // namespace game
