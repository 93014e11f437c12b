// Saves killed at random moments, thousands of times: a child saves generation after generation
// and is sent SIGKILL at a random moment; after each kill the next start must find no temporary
// file and every file at the generation last finished or the one being written.
//
//   killed_saves [kills=5000] [seed=1] [directory]   (the directory defaults to a fresh one in /tmp)
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/KilledSaves.h"

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 5000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  std::filesystem::path directory;
  bool made = false;
  if (argc > 3) {
    directory = argv[3];
    std::filesystem::create_directories(directory);
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "updraft-killed-saves-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 2;
    directory = pattern;
    made = true;
  }
  const auto outcome = testing_support::KilledSaves::Run(directory, kills, seed);
  for (const std::string& fault : outcome.faults) std::printf("FAULT %s\n", fault.c_str());
  std::printf("%d kills over %d finished generations: %d inside a write (a temporary left), %d after the level "
              "file's write before the generation was finished; %zu faults (directory %s)\n",
              outcome.kills, outcome.generations, outcome.leftTemporaries, outcome.interruptedWrites, outcome.faults.size(),
              directory.c_str());
  if (made && outcome.faults.empty()) std::filesystem::remove_all(directory);
  return outcome.faults.empty() && outcome.kills == kills ? 0 : 1;
}
