#pragma once

#include <optional>

namespace engine {

// What the player chose for the desktop window and its sound. Kept in its own file of the data
// directory, apart from the preference store, so that resetting saved progress leaves it alone.
struct PlayerSettings {
  enum class RendererChoice { Automatic, Software, Accelerated };

  static constexpr int MinWindowSide = 90;
  static constexpr int MaxWindowSide = 16384;

  // 0 × 0: a size chosen to fit the display.
  int windowWidth = 0;
  int windowHeight = 0;
  // None: centred on the display.
  std::optional<int> windowX;
  std::optional<int> windowY;
  bool fullscreen = false;

  // 0 to 1, applied at the mixer on top of each source's own volume.
  float musicVolume = 1;
  float effectsVolume = 1;
  bool mute = false;

  // Calms the falling stars and the shock waves.
  bool reducedMotion = false;
  RendererChoice renderer = RendererChoice::Automatic;

  float AudibleMusicVolume() const { return mute ? 0 : musicVolume; }
  float AudibleEffectsVolume() const { return mute ? 0 : effectsVolume; }

  bool operator==(const PlayerSettings&) const = default;
};

}  // namespace engine
