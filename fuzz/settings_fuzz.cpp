// The player settings file (engine::PlayerSettingsFile): any text gives settings that a window and
// a mixer can use, with a problem named whenever the text was not a sound file; what it gives is
// written and read back as it was (volumes to the file's three decimals) and without a problem.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/platform/settings/PlayerSettingsFile.h"

namespace {

using engine::PlayerSettings;

bool Usable(const PlayerSettings& s) {
  const auto side = [](int v) { return v >= PlayerSettings::MinWindowSide && v <= PlayerSettings::MaxWindowSide; };
  const auto volume = [](float v) { return std::isfinite(v) && v >= 0 && v <= 1; };
  const bool size = (s.windowWidth == 0 && s.windowHeight == 0) || (side(s.windowWidth) && side(s.windowHeight));
  return size && s.windowX.has_value() == s.windowY.has_value() && volume(s.musicVolume) && volume(s.effectsVolume);
}

bool SameButVolumes(PlayerSettings a, PlayerSettings b) {
  if (std::fabs(a.musicVolume - b.musicVolume) > 0.0006f || std::fabs(a.effectsVolume - b.effectsVolume) > 0.0006f)
    return false;
  a.musicVolume = b.musicVolume;
  a.effectsVolume = b.effectsVolume;
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using File = engine::PlayerSettingsFile;
  const auto loaded = File::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(Usable(loaded.settings), "settings from a file that a window or a mixer cannot use");
  const auto written = File::Parse(File::Serialize(loaded.settings));
  FUZZ_CHECK(written.problem.empty(), "written settings read back with a problem");
  FUZZ_CHECK(SameButVolumes(written.settings, loaded.settings), "settings read back differ from those written");
  const auto again = File::Parse(File::Serialize(written.settings));
  FUZZ_CHECK(again.settings == written.settings, "settings written twice differ");
  return 0;
}
