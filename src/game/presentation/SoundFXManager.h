#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

// The game screen's effect clips and the one shared source they play on. The registered manager
// answers the craft's and the level's events: each sets the shared source's volume and pitch
// itself, where it has one (they persist after the sound), and plays its slot once. Slots: 0 crash
// and level completed, 1 the glide sound (played on the craft's own source whenever that source
// has finished it), 2 gold collected (at a fresh random pitch), 3 glider booster taken.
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
  void OnDestroy() override;

 private:
  void PlayCrash();
  void PlayGlide();
  void PlayGold();
  void PlayBooster();
  void PlayLevelFinished();
  // Plays `slot` on the shared source; a volume of its own is set first, and for the gold a pitch.
  void PlayShared(int slot, float volume, bool randomPitch);
  void PlayShared(int slot);

  bool listening_ = false;
};

}  // namespace game
