#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleEmitter.h"
#include "game/craft/CraftWorld.h"
#include "game/presentation/FallingStars.h"
#include "game/presentation/SoundFXManager.h"

namespace presentation_test {

// What of the game screen answers the craft's events with sound and stars.
struct CraftSound {
  game::SoundFXManager* sfx = nullptr;
  engine::AudioSource* sharedSource = nullptr;  // the sound manager's shared source
  game::FallingStars* stars = nullptr;
  engine::ParticleEmitter* starEmitter = nullptr;
};

// The craft's screen (craft_test::CraftWorld) with the sound manager (crash, glide, gold and booster
// clips on its shared source) and the falling stars added before the craft.
class CraftSoundWorld : public CraftSound, public craft_test::CraftWorld {
 public:
  explicit CraftSoundWorld(craft_test::CraftOptions options = {})
      : CraftSound(), CraftWorld(WithSound(options, static_cast<CraftSound&>(*this))) {}

 private:
  static craft_test::CraftOptions WithSound(craft_test::CraftOptions options, CraftSound& parts) {
    options.above = [&parts](engine::World& w, std::vector<engine::GameObject*>& roots) {
      engine::GameObject* sound = w.CreateObject("Sound");
      parts.sharedSource = sound->AddComponent<engine::AudioSource>();
      parts.sfx = sound->AddComponent<game::SoundFXManager>();
      parts.sfx->soundFx = {{"crash", 0.5f}, {"glide", 0.3f}, {"gold", 0.2f}, {"booster", 0.4f}};
      roots.push_back(sound);
      engine::GameObject* starsObject = w.CreateObject("FallingStars");
      parts.starEmitter = starsObject->AddComponent<engine::ParticleEmitter>();
      parts.stars = starsObject->AddComponent<game::FallingStars>();
      roots.push_back(starsObject);
    };
    return options;
  }
};

}  // namespace presentation_test
