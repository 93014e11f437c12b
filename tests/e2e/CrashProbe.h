#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/RunGame.h"

namespace testing_support {

// Every run below starts on the game screen with the start tap and a finger held at the bottom
// centre, so the glider climbs straight up until it crashes. Which frame that is depends on the
// course, not on the test, so it is found by a run of its own.
inline const std::string kClimb = "tap TapToStart\ndown 0.5 0.8\n";

// The frame whose dump first shows the crash, found from dumps every half second and then every
// frame; nothing when no crash comes within `seconds`. Same seed and same input give the same
// frame in every later run.
inline std::optional<long> CrashFrame(const std::filesystem::path& work, std::vector<std::string> extra = {},
                                      int seconds = 60) {
  auto dumpAt = [&](int i) { return (work / ("probe" + std::to_string(i) + ".json")).string(); };
  auto destroyed = [](const nlohmann::json& d) {
    return d.contains("DestroyManager") && d["DestroyManager"]["isDestroyed"] == true;
  };
  extra.insert(extra.begin(), {"--screen", "Game"});
  TempDir coarseData;
  std::string script = kClimb;
  for (int i = 0; i < seconds * 2; ++i) script += "frames 30\ndump " + dumpAt(i) + "\n";
  RunGame(work, coarseData.Path(), script, extra);
  long before = -1;
  for (int i = 0; i < seconds * 2; ++i) {
    const nlohmann::json d = nlohmann::json::parse(ReadFile(dumpAt(i)), nullptr, false);
    if (d.is_discarded()) return std::nullopt;
    if (destroyed(d)) break;
    before = d["frame"].get<long>();
    if (i == seconds * 2 - 1) return std::nullopt;
  }
  TempDir fineData;
  script = kClimb + "frames " + std::to_string(before - 1) + "\n";
  for (int i = 0; i < 31; ++i) script += "frames 1\ndump " + dumpAt(i) + "\n";
  RunGame(work, fineData.Path(), script, extra);
  for (int i = 0; i < 31; ++i) {
    const nlohmann::json d = nlohmann::json::parse(ReadFile(dumpAt(i)), nullptr, false);
    if (!d.is_discarded() && destroyed(d)) return d["frame"].get<long>();
  }
  return std::nullopt;
}

// Script lines that run on from the start of a kClimb script to the end of frame `frame`.
inline std::string UpToFrame(long frame) { return "frames " + std::to_string(frame - 1) + "\n"; }

inline nlohmann::json ReadDump(const std::filesystem::path& file) {
  return nlohmann::json::parse(ReadFile(file), nullptr, false);
}

}  // namespace testing_support
