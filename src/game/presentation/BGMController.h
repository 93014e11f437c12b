#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "game/craft/AudioSource.h"

namespace game {

// The background music: the first controller created keeps its object alive across screen loads
// and plays its first clip once, on its first frame; the controllers of later screens remove
// themselves. So the music plays once per launch of the game and is never restarted.
class BGMController : public engine::Component {
  UPDRAFT_COMPONENT(BGMController)
 public:
  static inline engine::InstanceRef<BGMController> Instance;

  std::vector<AudioClip> bgm;  // only entry 0 is played; a list in data needs at least one
  engine::ComponentRef<AudioSource> sfxAudioSource;

  std::vector<AudioClip>& GetAudioClips() { return bgm; }
  void SetAudioClips(std::vector<AudioClip> clips) { bgm = std::move(clips); }
  AudioSource* SFXAudio() const { return sfxAudioSource.Get(); }
  void SetSFXAudio(AudioSource* source) { sfxAudioSource = source; }

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
