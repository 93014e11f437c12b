#pragma once

#include <string_view>

namespace engine::BuildInfo {

// The program's version, e.g. "1.0.0" or "1.0.0 (git 1a2b3c4-dirty)" for a build from a checkout.
std::string_view Version();
// The designers' data of an installed game, relative to the folder its executable is in
// ("../share/updraft" for the usual layout).
std::string_view InstalledDataFromExecutable();

}  // namespace engine::BuildInfo
