#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Ipv4Endpoint.h"

namespace engine {

// The longest headless run, in frames: far beyond any real run, and well inside what a frame
// count and a double hold exactly.
inline constexpr std::int64_t MaxRunFrames = std::int64_t{1} << 53;
// The highest headless frame rate --fps accepts.
inline constexpr int MaxFps = 1000;

// The command line of the game.
struct RunOptions {
  bool headless = false;
  bool realtime = false;
  bool help = false;
  bool version = false;
  bool autoplay = false;  // the game's pilot flies in the player's place
  std::optional<std::string> screen;   // a name or a build index
  int fps = 60;
  // --fps was given: the window build then runs a fixed frame time without pacing.
  bool fixedFrameTime = false;
  bool fullscreen = false;
  enum class Renderer { Settings, Software, Accelerated };
  Renderer renderer = Renderer::Settings;  // Settings: as the player settings file says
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
  bool network = false;                  // open the network play screen
  std::optional<Ipv4Endpoint> server;    // instead of the screen's server address
};

// Parses the arguments after the program name. On a bad flag or value returns the one line to print.
struct ParsedOptions {
  RunOptions options;
  std::string error;  // empty when the command line is good
};
ParsedOptions ParseRunOptions(const std::vector<std::string>& args);

std::string RunOptionsHelp(const std::string& program);

// The files the options name, checked before anything runs, so that a run never ends in a
// failure it could have reported at the start: the script must be a readable regular file, and
// the dump must be a file that can be written. Returns the one line to print, or empty.
std::string CheckRunFiles(const RunOptions& options);

// Empty when `file` can be written (created, or an existing regular file replaced), else why not.
// Leaves no trace: an existing file keeps its content, a created one is removed.
std::string CheckWritableFile(const std::filesystem::path& file);

}  // namespace engine
