/*
 * Turns the command line into RunOptions, checks the files it names and holds the help text.
 * ParseRunOptions reads the arguments from left to right and stops at the first bad one; rules
 * that tie several flags together wait until after the loop, so the order of the flags doesn't
 * matter. CheckRunFiles is a separate step that takes the parsed options and tries the files
 * themselves. Each check reports a problem as one line of text, and an empty string means there is
 * none.
 */
#include "engine/app/RunOptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/app/Script.h"
#include "engine/core/ParseNumber.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

ParsedOptions ParseRunOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  RunOptions& o = r.options;
  // Returns a copy of the result with the error set. Options read before the bad argument stay in
  // it, so a caller has to look at the error first.
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  // A flag given twice keeps its last value, since each occurrence overwrites the one before.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the next argument as the flag's value and moves i past it, so the loop doesn't read it
    // as a flag. The text is taken as it is, even with leading dashes. With nothing left, out
    // stays unchanged and the messages below show ''.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--realtime") {
      o.realtime = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--help" || flag == "-h") {
      // Parsing goes on after this flag, so a bad argument later in the line still gives an error.
      o.help = true;
    } else if (flag == "--version") {
      o.version = true;
    } else if (flag == "--screen") {
      if (!value(v) || v.empty()) return fail("--screen needs a screen name or build index");
      o.screen = v;
    } else if (flag == "--fps") {
      int fps = 0;
      // The lower bound of 1 also protects the divisions by fps, here in the --seconds message and
      // in the headless host's frame time.
      if (!value(v) || !ParseNumber(v, fps) || fps < 1 || fps > MaxFps)
        return fail("--fps needs a whole number of frames per second from 1 to 1000, got '" + v + "'");
      o.fps = fps;
      // Set even for --fps 60, which the number alone couldn't tell from the default.
      o.fixedFrameTime = true;
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--renderer") {
      if (!value(v) || (v != "software" && v != "accelerated"))
        return fail("--renderer needs 'software' or 'accelerated', got '" + v + "'");
      // The check above leaves only two possible texts, so anything but software means
      // accelerated.
      o.renderer = v == "software" ? RunOptions::Renderer::Software : RunOptions::Renderer::Accelerated;
    } else if (flag == "--seed") {
      std::uint32_t seed = 0;
      if (!value(v) || !ParseNumber(v, seed)) return fail("--seed needs a whole number from 0 to 4294967295, got '" + v + "'");
      o.seed = seed;
    } else if (flag == "--frames") {
      std::int64_t frames = 0;
      if (!value(v) || !ParseNumber(v, frames) || frames < 0 || frames > MaxRunFrames)
        return fail("--frames needs a whole number of frames from 0 to " + std::to_string(MaxRunFrames) + ", got '" +
                    v + "'");
      o.frames = frames;
    } else if (flag == "--seconds") {
      double seconds = 0;
      // NaN has to be refused here: it compares false with everything, so it would pass both the
      // test below zero and the later length limit. Zero is accepted.
      if (!value(v) || !ParseNumber(v, seconds) || !std::isfinite(seconds) || seconds < 0)
        return fail("--seconds needs a number of seconds, got '" + v + "'");
      o.seconds = seconds;
    } else if (flag == "--script") {
      if (!value(v) || v.empty()) return fail("--script needs a file");
      o.script = v;
    } else if (flag == "--dump") {
      if (!value(v) || v.empty()) return fail("--dump needs a file");
      o.dump = v;
    } else if (flag == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
      o.dataDir = v;
    } else if (flag == "--data") {
      if (!value(v) || v.empty()) return fail("--data needs a directory");
      o.data = v;
    } else if (flag == "--ads") {
      static const char* const kModes[] = {"ok", "skip", "unknown", "fail-init", "fail-load", "fail-show", "none"};
      // The value is fetched first, so a missing one fails without searching the list. Matching is
      // exact, including case.
      const bool known = value(v) && std::any_of(std::begin(kModes), std::end(kModes), [&](const char* m) { return v == m; });
      if (!known) return fail("--ads needs one of ok, skip, unknown, fail-init, fail-load, fail-show, none, got '" + v + "'");
      o.ads = v;
    } else if (flag == "--network") {
      o.network = true;
    } else if (flag == "--server") {
      // Whether a value was there is kept apart from the parse, so a missing one fails whatever
      // Parse makes of the empty text.
      const bool given = value(v);
      o.server = Ipv4Endpoint::Parse(v);
      if (!given || !o.server) return fail("--server needs a dotted IPv4 address and a port, A.B.C.D:PORT, got '" + Printable(v) + "'");
    } else {
      return fail("unknown argument '" + flag + "' (see --help)");
    }
  }
  if (o.server && !o.network) return fail("--server needs --network");
  if (o.network && o.screen) return fail("--network opens the network screen, so it cannot be used with --screen");
  // Either one sets the run's length. Seconds are turned into frames for the limit below: 10
  // seconds at 60 fps count as 600.
  if (o.frames && o.seconds) return fail("--frames and --seconds cannot be used together");
  // Checked once the frame rate is known, whichever flag came first.
  if (o.seconds && *o.seconds * o.fps > static_cast<double>(MaxRunFrames))
    return fail("--seconds is too long: at most " + std::to_string(MaxRunFrames / o.fps) + " seconds at " +
                std::to_string(o.fps) + " frames per second");
  // The flag can only store Software or Accelerated, so any value other than Settings means
  // --renderer was given.
  if (o.headless && (o.fullscreen || o.renderer != RunOptions::Renderer::Settings))
    return fail("--fullscreen and --renderer need the window (not --headless)");
  return r;
}

std::string CheckWritableFile(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form doesn't throw. A missing file counts as neither a directory nor existing,
  // so it passes both tests and the open below decides.
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) return "'" + file.string() + "' is a directory";
  // Recorded before the open, because O_CREAT makes the file exist; afterwards a new file couldn't
  // be told from the player's own, which must not be removed.
  const bool existed = std::filesystem::exists(status);
  // Pipes and devices are turned away before the open, since opening one can have effects of its
  // own.
  if (existed && !std::filesystem::is_regular_file(status)) return "'" + file.string() + "' is not a regular file";
  // Append mode changes nothing in an existing file; a file made only for the check goes again.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return "cannot write '" + file.string() + "': " + std::strerror(errno);
  ::close(fd);
  if (!existed) ::unlink(file.c_str());
  return {};
}

// Stops at the first problem, script before dump. The script is read only to learn whether it can
// be; its text is dropped and its commands aren't parsed here.
std::string CheckRunFiles(const RunOptions& options) {
  if (options.script) {
    const auto script = AtomicFile::Read(*options.script, MaxScriptBytes);
    if (!script) return "--script: " + script.Error();
  }
  if (options.dump) {
    const std::string problem = CheckWritableFile(*options.dump);
    if (!problem.empty()) return "--dump: " + problem;
  }
  return {};
}

// The defaults are written out by hand: 60 fps and the ok mode repeat the initial values in
// RunOptions, so a change there needs one here.
std::string RunOptionsHelp(const std::string& program) {
  return "Usage: " + program + " [options]\n"
         "Updraft: steer a glider up an endless course with one finger.\n\n"
         "  --headless          run without a window or sound, with a fixed frame time\n"
         "  --screen NAME|N     start on this screen instead of the first of the build\n"
         "  --fps N             a fixed frame time of 1/N s (default 60 headless; in the window\n"
         "                      it also turns pacing off, so that a script plays at full speed)\n"
         "  --seed N            seed of the random source (default 1 headless, else the clock)\n"
         "  --frames N          run length in frames\n"
         "  --seconds S         run length in unscaled seconds\n"
         "  --script FILE       input script (see README)\n"
         "  --dump FILE         write the game's state as JSON at the end of the run\n"
         "  --fullscreen        open the window covering the screen (F11 toggles it)\n"
         "  --renderer software|accelerated\n"
         "                      SDL's software renderer or the GPU's (default: the settings file,\n"
         "                      else the GPU's unless its GL is a software one)\n"
         "  --realtime          pace headless frames to the wall clock\n"
         "  --autoplay          the built-in pilot plays; headless, a run of no set length ends once decided\n"
         "  --data-dir DIR      the player's data directory (saves, preferences, log)\n"
         "  --data DIR          the designers' data directory (default: data/ beside the program)\n"
         "  --ads MODE          the simulated advertising service: ok (default), skip, unknown,\n"
         "                      fail-init, fail-load, fail-show, or none (no advertising)\n"
         "  --network           open the network play screen and its client\n"
         "  --server A.B.C.D:PORT  with --network: the game server to connect to\n"
         "  --version           print the version and exit\n"
         "  --help              show this text\n";
}

}  // namespace engine
