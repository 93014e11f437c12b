#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

// The libraries the dynamic loader maps for a program, as it lists them when asked to trace
// instead of run (what ldd prints).
std::string LoadedLibraries(const std::filesystem::path& program) {
  const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" + program.string() + "' 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// A headless run maps no window, sound, font or drawing library (loading them was most of its
// start); the window program beside it maps them all.
TEST(ProgramLibrariesEndToEnd, HeadlessProgramLeavesTheWindowLibrariesToTheWindowProgram) {
  const std::filesystem::path headless = UPDRAFT_BINARY;
  const std::filesystem::path window = headless.parent_path() / "updraft-window";
  const std::string headlessLibraries = LoadedLibraries(headless);
  const std::string windowLibraries = LoadedLibraries(window);
  ASSERT_NE(headlessLibraries.find("libstdc++"), std::string::npos) << headlessLibraries;
  for (const char* library : {"libSDL2-2.0", "libSDL2_mixer", "libSDL2_ttf", "libcairo", "libfontconfig"}) {
    SCOPED_TRACE(library);
    EXPECT_EQ(headlessLibraries.find(library), std::string::npos) << headlessLibraries;
    EXPECT_NE(windowLibraries.find(library), std::string::npos) << windowLibraries;
  }
}

}  // namespace
