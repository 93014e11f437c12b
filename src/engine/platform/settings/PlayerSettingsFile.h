#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/settings/PlayerSettings.h"
#include "engine/storage/Result.h"

namespace engine {

// The player settings file, JSON text a player may also edit by hand:
//   {"version": 1,
//    "window": {"width": 540, "height": 960, "x": 100, "y": 40, "fullscreen": false},
//    "sound": {"musicVolume": 1, "effectsVolume": 0.8, "mute": false},
//    "reducedMotion": false, "renderer": "auto" | "software" | "accelerated"}
// Every field may be left out and then takes its default; unknown fields are ignored, so that an
// older build reads a newer file.
class PlayerSettingsFile {
 public:
  static constexpr std::string_view FileName = "settings.json";

  struct Loaded {
    PlayerSettings settings;
    // Empty when the file was sound or missing; otherwise what was wrong with it. A file that is
    // not a settings file gives all the defaults; a field with a bad value gives that field's.
    std::string problem;
  };

  // Where the settings file of a player whose data directory is `dataDirectory` lives: in the
  // configuration directory (ConfigDirectory), which is made when `mayWrite`. A settings file that
  // an older build left in the data directory is moved there once, when `mayWrite` and none is
  // there yet. Where the configuration directory cannot be had or the move fails, one log line
  // says so and the file in the data directory is used.
  static std::filesystem::path Locate(const std::filesystem::path& dataDirectory, bool mayWrite);

  // A missing file is silent; a damaged one writes exactly one error line to the log.
  static Loaded Load(const std::filesystem::path& file);
  // Crash-safe: the file holds its old or its new content, never a mix.
  static Result<void> Save(const std::filesystem::path& file, const PlayerSettings& settings);

  static std::string Serialize(const PlayerSettings& settings);
  static Loaded Parse(std::string_view text);
};

}  // namespace engine
