/*
 * Turns a configured list into audio clips, refusing a wrong shape or a short list.
 */
#include "game/presentation/AudioClipList.h"

#include <string>

namespace game {

std::vector<engine::AudioClip> ReadAudioClipList(engine::ComponentConfig& config, const char* field, std::size_t minimum) {
  const engine::DataNode list = config.At(field);
  if (!list.IsArray()) config.Fail(field, "expected a list of {\"name\", \"length\"} clips");
  std::vector<engine::AudioClip> clips;
  for (const engine::DataNode entry : list) {
    // The size test comes last: with both keys known to be there, a size other than 2 means an
    // extra key, such as a misspelt option. The values are read right after, so this relies on
    // Fail not returning.
    if (!entry.IsObject() || !entry.Contains("name") || !entry.Find("name").IsString() || !entry.Contains("length") ||
        !entry.Find("length").IsNumber() || entry.Size() != 2)
      config.Fail(field, "expected {\"name\": text, \"length\": seconds} for every clip");
    clips.push_back({std::string(entry.Find("name").String()), config.Number(field, entry.Find("length"))});
  }
  if (clips.size() < minimum)
    config.Fail(field, "expected at least " + std::to_string(minimum) + " clips, got " + std::to_string(clips.size()));
  return clips;
}

}  // namespace game
