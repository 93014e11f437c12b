#pragma once

namespace testing_support {

// A run played to its end: started, then flown with the finger down at the centre for 40 s, until
// the craft is lost or, on a course without hazards, the level is done. Either way the game saves
// (deaths, distance, gold, and the level when it was completed).
inline constexpr const char* kPlayARun =
    "frames 2\n"
    "tap StartArea\n"
    "frames 2\n"
    "down 0.5 0.5\n"
    "wait 40\n"
    "up\n"
    "frames 2\n";

}  // namespace testing_support
