// The designers' data: the loader (engine::DataLibrary::LoadDirectory) and the start-up check
// (engine::ObjectBuilder::Check over every template and screen, with the game's components). Any
// data is either accepted or refused with a DataError of one line; nothing else may escape, since
// the game turns only a DataError into a message and exit status 2.
//
// An input is up to three files separated by NUL bytes: templates/fuzz.json, screens/Fuzz.json
// (the one screen of the build list) and then screen parts named p0, p1, ... It is written into a
// data directory of the fuzzer's own and loaded from there as the game loads data/; the directory
// is removed after each input, so that a run leaves nothing however libFuzzer ends it.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataLibrary.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/GameRegistration.h"

namespace {

constexpr std::string_view kRootPrefix = "updraft-data-fuzz-";

// In memory where the machine has /dev/shm: on a disk, writing and removing the files of every
// input costs far more than loading them.
std::filesystem::path Base() {
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  return std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm
                                                                                       : std::filesystem::temp_directory_path();
}

// This process's data directory. It exists only while an input runs: libFuzzer ends most runs with
// _Exit (a time limit, a finding, an interrupt), which runs no clean-up at all, so nothing may be
// left for one. Never destroyed, so that it outlives every other static.
const std::filesystem::path& Root() {
  static const auto* root = new std::filesystem::path(Base() / (std::string(kRootPrefix) + std::to_string(::getpid())));
  return *root;
}

// Removes the input's directory however the input ends, an exception included.
struct RemovedAfterTheInput {
  ~RemovedAfterTheInput() {
    std::error_code ec;
    std::filesystem::remove_all(Root(), ec);
  }
};

// What a run killed in the middle of an input left: the directories of processes no longer running.
void RemoveThoseOfEndedRuns() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Base(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kRootPrefix, 0) != 0) continue;
    const std::string id = name.substr(kRootPrefix.size());
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos || id.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(id));
    if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) std::filesystem::remove_all(entry.path(), ec);
  }
}

void WriteFile(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::vector<std::string_view> Pieces(std::string_view input) {
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t nul = input.find('\0');
    pieces.push_back(input.substr(0, nul));
    if (nul == std::string_view::npos) return pieces;
    input.remove_prefix(nul + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::RegisterEngineComponents();
  game::RegisterGame();
  RemoveThoseOfEndedRuns();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& root = Root();
  const RemovedAfterTheInput removed;
  std::filesystem::create_directories(root / "templates");
  std::filesystem::create_directories(root / "screens" / "parts");

  const std::vector<std::string_view> pieces = Pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  WriteFile(root / "templates" / "fuzz.json", pieces[0]);
  if (pieces.size() > 1) {
    WriteFile(root / "screens" / "Fuzz.json", pieces[1]);
    WriteFile(root / "screens" / "build.json", R"({"screens": ["Fuzz"]})");
  }
  for (std::size_t i = 2; i < pieces.size(); ++i)
    WriteFile(root / "screens" / "parts" / ("p" + std::to_string(i - 2) + ".json"), pieces[i]);

  engine::DataLibrary library;
  try {
    library.LoadDirectory(root);
    engine::World scratch;
    for (const auto& [name, t] : library.Templates()) engine::ObjectBuilder::Check(scratch, library, t, false);
    for (const auto& [name, s] : library.Screens()) engine::ObjectBuilder::Check(scratch, library, s, true);
  } catch (const engine::DataError& error) {
    // The game prints it as its one line on stderr.
    for (const unsigned char c : std::string_view(error.what()))
      FUZZ_CHECK(c >= 0x20 && c != 0x7F, "a data error that is not one line of text");
  }
  return 0;
}
