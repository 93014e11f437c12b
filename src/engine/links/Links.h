#pragma once

// External links (the store page, the privacy page), opened through the platform. A window run
// installs the platform's opener; without one (headless runs, tests) a link is written to the log
// instead of opened. Every link asked for is remembered for the state dump.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Links {
 public:
  // Returns whether the platform took the link; the game never reads it.
  using Opener = std::function<bool(const std::string& url)>;

  static void Open(const std::string& url);
  static void SetOpener(Opener opener);
  static const std::vector<std::string>& Opened();
  static void ClearOpened();
};

}  // namespace engine
