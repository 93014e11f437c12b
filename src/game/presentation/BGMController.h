#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

// The background music: the first controller created keeps its object alive across screen loads
// and plays its first clip once, on its first frame; the controllers of later screens remove
// themselves. So the music plays once per launch of the game and is never restarted.
class BGMController : public engine::Component {
  UPDRAFT_COMPONENT(BGMController)
 public:
  static inline engine::InstanceRef<BGMController> Instance;

  std::vector<engine::AudioClip> bgm;  // only entry 0 is played; a list in data needs at least one
  engine::ComponentRef<engine::AudioSource> sfxAudioSource;

  std::vector<engine::AudioClip>& GetAudioClips() { return bgm; }
  void SetAudioClips(std::vector<engine::AudioClip> clips) { bgm = std::move(clips); }
  engine::AudioSource* SFXAudio() const { return sfxAudioSource.Get(); }

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
