#pragma once

#include <string_view>
#include <type_traits>

namespace engine {

// Reads the whole of `text` as a number of type T, as std::from_chars reads it: an optional '-',
// decimal digits, and for floating point an optional fraction and exponent, or "inf", "infinity"
// or "nan" in any case. Leading spaces, a '+', hexadecimal and values outside T's range fail.
// Floating point goes through our own code because some standard libraries (libc++ 13) have no
// floating-point std::from_chars; it reads in the "C" locale's form, which the game never changes.
template <class T>
bool ParseNumber(std::string_view text, T& out);

bool ParseFloating(std::string_view text, double& out);
bool ParseFloating(std::string_view text, float& out);
bool ParseWhole(std::string_view text, int& out);
bool ParseWhole(std::string_view text, long& out);
bool ParseWhole(std::string_view text, long long& out);
bool ParseWhole(std::string_view text, unsigned& out);
bool ParseWhole(std::string_view text, unsigned long& out);
bool ParseWhole(std::string_view text, unsigned long long& out);

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return ParseFloating(text, out);
  } else {
    return ParseWhole(text, out);
  }
}

}  // namespace engine
