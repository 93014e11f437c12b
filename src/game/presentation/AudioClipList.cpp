/*
 * Turns a configured list into audio clips, reporting a wrong shape or a short list through the
 * config against the field's name.
 */
#include "game/presentation/AudioClipList.h"

#include <string>

namespace game {

std::vector<engine::AudioClip> ReadAudioClipList(engine::ComponentConfig& config, const char* field, std::size_t minimum) {
  const nlohmann::json& list = config.At(field);
  if (!list.is_array()) config.Fail(field, "expected a list of {\"name\", \"length\"} clips");
  std::vector<engine::AudioClip> clips;
  for (const nlohmann::json& entry : list) {
    // The tests run left to right, so a key is looked up only once it is known to exist. The size
    // test refuses entries with further keys.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("length") ||
        !entry["length"].is_number() || entry.size() != 2)
      config.Fail(field, "expected {\"name\": text, \"length\": seconds} for every clip");
    clips.push_back({entry["name"].get<std::string>(), config.Number(field, entry["length"])});
  }
  if (clips.size() < minimum)
    config.Fail(field, "expected at least " + std::to_string(minimum) + " clips, got " + std::to_string(clips.size()));
  return clips;
}

}  // namespace game
