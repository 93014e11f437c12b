#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipRecipe.h"
#include "engine/scene/DataTree.h"

namespace engine {

// Reads the sound recipes of data/audio/clips.json:
//   {"clips": {"NAME": {"volume": v, "music": false, "voices": [VOICE, ...], "tracks": [TRACK, ...]}, ...}}
// ("music": true for a piece played by the music player; "compose": {"seed": n, "minutes": m} for
// music that goes on for m minutes, composed from its tracks as it plays: the first track the lead,
// the second the bass, a third the beat).
// VOICE: {"wave": "sine" | "square" | "triangle" | "saw" | "noise", "frequency": hz, "to": hz,
//         "sweep": "exponential" | "linear", "start": s, "duration": s, "volume": v, "duty": 0..1,
//         "envelope": {"attack": s, "decay": s, "sustain": 0..1, "release": s}, "seed": n}
// TRACK: the voice fields but frequency, to, sweep and duration, and {"bpm": n, "repeat": n,
//         "notes": "C5 E5:0.5 G5:0.5 -:2"}: note names with an optional length in beats (1 when
//         left out), "-" for a rest.
// Anything else, or a value out of range, is a DataError naming the file, the clip and the field.
class ClipRecipeReader {
 public:
  static std::vector<ClipRecipe> Read(DataNode document, const std::string& file);
  // Recipes made in code.
  static std::vector<ClipRecipe> Read(const nlohmann::json& document, const std::string& file);
};

}  // namespace engine
