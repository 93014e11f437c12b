#include "game/presentation/SoundFXManager.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void SoundFXManager::Configure(engine::ComponentConfig& config) {
  if (!config.Has("soundFx")) return;
  const nlohmann::json& list = config.At("soundFx");
  if (!list.is_array()) config.Fail("soundFx", "expected a list of {\"name\", \"length\"} clips");
  soundFx.clear();
  for (const nlohmann::json& entry : list) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("length") ||
        !entry["length"].is_number() || entry.size() != 2)
      config.Fail("soundFx", "expected {\"name\": text, \"length\": seconds} for every clip");
    soundFx.push_back({entry["name"].get<std::string>(), config.Number("soundFx", entry["length"])});
  }
}

void SoundFXManager::Awake() { engine::RegisterSingleton(Instance, *this); }

void SoundFXManager::Start() { sfxAudioSource = GetGameObject().GetComponent<engine::AudioSource>(); }

const engine::AudioClip* SoundFXManager::Clip(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= soundFx.size()) return nullptr;
  return &soundFx[static_cast<std::size_t>(slot)];
}

}  // namespace game
