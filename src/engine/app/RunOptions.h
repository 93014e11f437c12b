#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command line of the game.
struct RunOptions {
  bool headless = false;
  bool realtime = false;
  bool help = false;
  std::optional<std::string> screen;   // a name or a build index
  int fps = 60;
  std::optional<std::uint32_t> seed;  // headless runs default to 1, windows to the clock
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> dump;
  std::optional<std::filesystem::path> dataDir;   // the player's data (saves, preferences, log)
  std::optional<std::filesystem::path> data;      // the designers' data (templates, screens)
  // How the simulated advertising service behaves: ok, skip, unknown, fail-init, fail-load,
  // fail-show, or none (the game runs without an advertising service).
  std::string ads = "ok";
};

// Parses the arguments after the program name. On a bad flag or value returns the one line to print.
struct ParsedOptions {
  RunOptions options;
  std::string error;  // empty when the command line is good
};
ParsedOptions ParseRunOptions(const std::vector<std::string>& args);

std::string RunOptionsHelp(const std::string& program);

}  // namespace engine
