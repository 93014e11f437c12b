#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

// The game screen's effect clips and the one shared source they play on. It decides nothing: each
// caller sets the shared source's volume and pitch itself (they persist after the call) and plays
// its slot once. Slots: 0 crash and level completed, 1 the glide sound (played on the craft's own
// source), 2 gold collected, 3 glider booster taken.
class SoundFXManager : public engine::Component {
  UPDRAFT_COMPONENT(SoundFXManager)
 public:
  static inline engine::InstanceRef<SoundFXManager> Instance;
  static constexpr std::size_t kSlots = 4;  // a list in data must fill every slot

  std::vector<engine::AudioClip> soundFx;
  engine::ComponentRef<engine::AudioSource> sfxAudioSource;  // taken from the manager's object on its first frame

  std::vector<engine::AudioClip>& GetAudioClips() { return soundFx; }
  void SetAudioClips(std::vector<engine::AudioClip> clips) { soundFx = std::move(clips); }
  engine::AudioSource* SFXAudio() const { return sfxAudioSource.Get(); }

  // The clip in `slot`, or nullptr when the list is too short for it: the caller then leaves its
  // sound out.
  const engine::AudioClip* Clip(int slot) const;

  // {"name": "crash", "length": 0.6} entries, in slot order.
  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
