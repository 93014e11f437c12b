#pragma once

// How the game's programs end. Once a run has finished (its dump, settings, saves and log written,
// its objects destroyed with their hooks), nothing the player can see needs the heap torn down
// object by object: freeing the parsed data, the libraries' state and the static tables would only
// delay the exit. So the programs' mains end through EndProcess, which flushes the standard streams
// and ends the process at once; the kernel takes back the memory, the files, the directory's lock,
// the window and the sound device.
//
// Builds with a sanitizer tear everything down instead, so that their checks (leaks, uses after
// free in destructors) still see the whole exit.

namespace engine {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kLeaveHeapToProcessEnd = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kLeaveHeapToProcessEnd = false;
#else
inline constexpr bool kLeaveHeapToProcessEnd = true;
#endif
#else
inline constexpr bool kLeaveHeapToProcessEnd = true;
#endif

// Ends the process with `status` after flushing std::cout, std::cerr, std::clog and C's streams:
// without running static destructors or atexit handlers where kLeaveHeapToProcessEnd holds, else
// through std::exit.
[[noreturn]] void EndProcess(int status);

}  // namespace engine
