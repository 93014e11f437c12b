#include "game/presentation/BGMController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/presentation/AudioClipList.h"

namespace game {

void BGMController::Configure(engine::ComponentConfig& config) {
  if (config.Has("bgm")) bgm = ReadAudioClipList(config, "bgm", 1);
}

void BGMController::Describe(nlohmann::json& out) const {
  nlohmann::json played = nlohmann::json::array();
  const AudioSource* source = SFXAudio();
  if (source)
    for (const AudioSource::Playing& p : source->played) played.push_back(p.clip);
  out = {{"played", played}, {"playing", source && source->IsPlaying()}};
}

void BGMController::Awake() {
  if (engine::RegisterSingleton(Instance, *this)) engine::DontDestroyOnLoad(&GetGameObject());
}

void BGMController::Start() {
  AudioSource* source = GetGameObject().GetComponent<AudioSource>();
  sfxAudioSource = source;
  if (source && !bgm.empty()) source->PlayOneShot(bgm[0]);
}

}  // namespace game
