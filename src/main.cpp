// The game's program. A headless run (and --help, --version, or a command line it refuses) is served
// here, by a program that links no window, sound or drawing library: loading those is most of a
// headless start. A run in a window is handed to the window program installed beside this one
// (updraft-window), which takes the same command line in the same process.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/ProcessEnd.h"
#include "engine/app/RunOptions.h"
#include "game/GameRegistration.h"

namespace {

constexpr const char* kWindowProgram = "updraft-window";

bool NeedsWindow(int argc, char** argv) {
  const engine::ParsedOptions parsed = engine::ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  return parsed.error.empty() && !parsed.options.headless && !parsed.options.help && !parsed.options.version;
}

}  // namespace

int main(int argc, char** argv) {
  if (NeedsWindow(argc, argv)) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path window = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / kWindowProgram;
    execv(window.c_str(), argv);
    std::cerr << "updraft: the window program " << window.string() << " does not start (" << std::strerror(errno)
              << "); run with --headless, or reinstall the game\n";
    return 1;
  }
  engine::EndProcess(engine::RunApplication(argc, argv, game::RegisterGame, nullptr));
}
