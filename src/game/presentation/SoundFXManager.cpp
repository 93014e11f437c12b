/*
 * Turns game events into one-shot effects: Awake subscribes one handler per event, each handler
 * picks a slot, and the clip plays on the shared source that Start looks up. The glide alone goes
 * to the craft's own source. Volume and pitch stay on the shared source between sounds, so the
 * order of effects decides how a sound that sets neither is heard.
 */
#include "game/presentation/SoundFXManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentConfig.h"
#include "game/craft/Ship.h"
#include "game/presentation/AudioClipList.h"
#include "game/session/EventManager.h"

namespace game {
namespace {

// These index soundFx directly, so the list in the data has to keep this order.
enum Slot { kCrash = 0, kGlide = 1, kGold = 2, kBooster = 3 };

}  // namespace

void SoundFXManager::Configure(engine::ComponentConfig& config) {
  if (config.Has("soundFx")) soundFx = ReadAudioClipList(config, "soundFx", kSlots);
}

void SoundFXManager::Awake() {
  // A manager that does not register subscribes to nothing, so one event is not answered twice.
  if (!engine::RegisterSingleton(Instance, *this)) return;
  EventManager::OnCrashed.Subscribe(this, &SoundFXManager::PlayCrash);
  EventManager::OnFingerHeld.Subscribe(this, &SoundFXManager::PlayGlide);
  EventManager::OnGoldCollected.Subscribe(this, &SoundFXManager::PlayGold);
  EventManager::OnBoosterTaken.Subscribe(this, &SoundFXManager::PlayBooster);
  EventManager::OnLevelFinished.Subscribe(this, &SoundFXManager::PlayLevelFinished);
  listening_ = true;
}

void SoundFXManager::OnDestroy() {
  // False for a manager that never subscribed and so has nothing to undo.
  if (!listening_) return;
  EventManager::OnCrashed.Unsubscribe(this, &SoundFXManager::PlayCrash);
  EventManager::OnFingerHeld.Unsubscribe(this, &SoundFXManager::PlayGlide);
  EventManager::OnGoldCollected.Unsubscribe(this, &SoundFXManager::PlayGold);
  EventManager::OnBoosterTaken.Unsubscribe(this, &SoundFXManager::PlayBooster);
  EventManager::OnLevelFinished.Unsubscribe(this, &SoundFXManager::PlayLevelFinished);
  listening_ = false;
}

void SoundFXManager::PlayCrash() { PlayShared(kCrash, 1, false); }
void SoundFXManager::PlayGold() { PlayShared(kGold, 0.5f, true); }
void SoundFXManager::PlayBooster() { PlayShared(kBooster, 0.8f, false); }
// The level's sound keeps whatever volume and pitch the craft's sounds left on the source.
void SoundFXManager::PlayLevelFinished() { PlayShared(kCrash); }

void SoundFXManager::PlayGlide() {
  const Ship* craft = Ship::Instance.Get();
  engine::AudioSource* audio = craft ? craft->shipAudio.Get() : nullptr;
  if (audio && Clip(kGlide) && !audio->IsPlaying()) audio->PlayOneShot(*Clip(kGlide));
}

void SoundFXManager::PlayShared(int slot, float volume, bool randomPitch) {
  const engine::AudioClip* clip = Clip(slot);
  engine::AudioSource* source = SFXAudio();
  // Leaves before volume or pitch is touched, so a missing clip does not alter later sounds.
  if (!clip || !source) return;
  source->volume = volume;
  // Without randomPitch the old pitch stays: a crash after gold at 0.7 also plays at 0.7.
  if (randomPitch) source->pitch = engine::Random::Range(0.6f, 1.2f);
  source->PlayOneShot(*clip);
}

void SoundFXManager::PlayShared(int slot) {
  const engine::AudioClip* clip = Clip(slot);
  engine::AudioSource* source = SFXAudio();
  if (clip && source) source->PlayOneShot(*clip);
}

void SoundFXManager::Start() { sfxAudioSource = GetGameObject().GetComponent<engine::AudioSource>(); }

const engine::AudioClip* SoundFXManager::Clip(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= soundFx.size()) return nullptr;
  // Points into soundFx, so it must not be kept past a change of the list.
  return &soundFx[static_cast<std::size_t>(slot)];
}

}  // namespace game
