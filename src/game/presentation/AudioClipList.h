#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/ComponentConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

// Reads a list of {"name", "length"} clips from `field`, which must hold at least `minimum` of
// them: callers index the list by fixed slots, so a short list is refused in data rather than
// indexed out of range.
std::vector<engine::AudioClip> ReadAudioClipList(engine::ComponentConfig& config, const char* field, std::size_t minimum);

}  // namespace game
