#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/RunGame.h"

namespace testing_support {

// Every run below starts on the game screen with the start tap and a finger held at the bottom
// centre, so the glider climbs straight up until it crashes. Which frame that is depends on the
// course, not on the test, so it is found by runs of its own.
inline const std::string kClimb = "tap TapToStart\ndown 0.5 0.8\n";

// Script lines that run on from the start of a kClimb script to the end of frame `frame`.
inline std::string UpToFrame(long frame) { return "frames " + std::to_string(frame - 1) + "\n"; }

inline nlohmann::json ReadDump(const std::filesystem::path& file) {
  return nlohmann::json::parse(ReadFile(file), nullptr, false);
}

inline bool Crashed(const nlohmann::json& d) {
  return d.contains("DestroyManager") && d["DestroyManager"]["isDestroyed"] == true;
}

// The first frame after `script` whose dump satisfies `when`, found from
// dumps every half second and then every frame; nothing when none comes within `seconds`. Same
// seed and same input give the same frame in every later run.
inline std::optional<long> FirstFrame(const std::filesystem::path& work, const std::string& script,
                                      const std::function<bool(const nlohmann::json&)>& when,
                                      std::vector<std::string> extra = {}, int seconds = 60) {
  auto dumpAt = [&](int i) { return (work / ("probe" + std::to_string(i) + ".json")).string(); };
  std::string coarse = script;
  for (int i = 0; i < seconds * 2; ++i) coarse += "frames 30\ndump " + dumpAt(i) + "\n";
  {
    TempDir data;
    RunGame(work, data.Path(), coarse, extra);
  }
  // The half seconds known not to satisfy it are skipped in the fine run.
  int skipped = 0;
  for (;; ++skipped) {
    if (skipped == seconds * 2) return std::nullopt;
    const nlohmann::json d = ReadDump(dumpAt(skipped));
    if (d.is_discarded()) return std::nullopt;
    if (when(d)) break;
  }
  std::string fine = script + (skipped ? "frames " + std::to_string(30 * skipped) + "\n" : "");
  for (int i = 0; i < 30; ++i) fine += "frames 1\ndump " + dumpAt(i) + "\n";
  {
    TempDir data;
    RunGame(work, data.Path(), fine, extra);
  }
  for (int i = 0; i < 30; ++i) {
    const nlohmann::json d = ReadDump(dumpAt(i));
    if (!d.is_discarded() && when(d)) return d["frame"].get<long>();
  }
  return std::nullopt;
}

// The frame whose dump first shows the crash of a kClimb run.
inline std::optional<long> CrashFrame(const std::filesystem::path& work, std::vector<std::string> extra = {}) {
  extra.insert(extra.begin(), {"--screen", "Game"});
  return FirstFrame(work, kClimb, Crashed, std::move(extra));
}

}  // namespace testing_support
