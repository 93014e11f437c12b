#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep: when it fails, the fuzz target stops with the message, which
// libFuzzer records as a crash with the input that caused it.
#define FUZZ_CHECK(condition, message)                                                  \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", message, __FILE__, __LINE__); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (false)
