/*
 * Turns a complete piece of text into a number and reports success as a bool. Whole numbers go
 * straight to std::from_chars, while floating point is first checked against the decimal grammar
 * and then converted by strtof or strtod, whose wider syntax the check has already shut out. The
 * public overloads only choose the type for the two templates.
 */
#include "engine/core/ParseNumber.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {
namespace {

// "12a" fails because parsing stops before the end, yet `out` already holds 12 by then, so callers
// must go by the result. Empty text and overflow fail with `out` unchanged.
template <class T>
bool Whole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `b` must be lower case already: only the letters of `a` are folded.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// True when `text` has the decimal form from_chars takes (the strtod family takes more: spaces,
// '+', hexadecimal), so that what passes the check is read the same by either.
bool HasDecimalForm(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::string_view rest = text.substr(i);
  if (EqualsIgnoringCase(rest, "inf") || EqualsIgnoringCase(rest, "infinity") || EqualsIgnoringCase(rest, "nan"))
    return true;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on either side of the point will do: "5." and ".5" pass, "." and "-" do not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

template <class T>
bool Floating(std::string_view text, T& out) {
  if (!HasDecimalForm(text)) return false;
  const std::string copy(text);  // strtod needs the terminating zero
  char* end = nullptr;
  // A successful strtod leaves errno alone, so an old ERANGE would otherwise be taken for this
  // call's.
  errno = 0;
  T value;
  // Going through double for a float would round twice and could miss the nearest float.
  if constexpr (std::is_same_v<T, float>) {
    value = std::strtof(copy.c_str(), &end);
  } else {
    value = std::strtod(copy.c_str(), &end);
  }
  if (end != copy.c_str() + copy.size()) return false;
  // Out of range: too large, or so small it vanished; values that lose precision are kept.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseFloating(std::string_view text, double& out) { return Floating(text, out); }
bool ParseFloating(std::string_view text, float& out) { return Floating(text, out); }
bool ParseWhole(std::string_view text, int& out) { return Whole(text, out); }
bool ParseWhole(std::string_view text, long& out) { return Whole(text, out); }
bool ParseWhole(std::string_view text, long long& out) { return Whole(text, out); }
bool ParseWhole(std::string_view text, unsigned& out) { return Whole(text, out); }
bool ParseWhole(std::string_view text, unsigned long& out) { return Whole(text, out); }
bool ParseWhole(std::string_view text, unsigned long long& out) { return Whole(text, out); }

}  // namespace engine
