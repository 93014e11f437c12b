/*
 * Parses and prints endpoints in layers: Decimal checks one number, ParseAddress applies it to
 * four dotted parts, and Parse adds the port after the first colon. A failure at any layer gives
 * nullopt, never a partly filled endpoint.
 */
#include "engine/net/Ipv4Endpoint.h"

namespace engine {
namespace {

// A decimal number of 1 to `maxDigits` digits without a leading zero (0 itself is fine).
std::optional<int> Decimal(std::string_view s, std::size_t maxDigits, int max) {
  // Capping the digits before the loop keeps value from overflowing: five digits reach 99999 at
  // most.
  if (s.empty() || s.size() > maxDigits || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Ipv4Endpoint> Ipv4Endpoint::ParseAddress(std::string_view text) {
  Ipv4Endpoint e;
  for (std::size_t part = 0; part < 4; ++part) {
    const std::size_t dot = text.find('.');
    const bool last = part == 3;
    // The first three parts need a dot after them and the last must have none, so both "1.2.3" and
    // "1.2.3.4.5" fail here.
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    const std::optional<int> value = Decimal(text.substr(0, dot), 3, 255);
    if (!value) return std::nullopt;
    e.address[part] = static_cast<std::uint8_t>(*value);
    text = last ? std::string_view{} : text.substr(dot + 1);
  }
  return e;
}

std::optional<Ipv4Endpoint> Ipv4Endpoint::Parse(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::optional<Ipv4Endpoint> e = ParseAddress(text.substr(0, colon));
  // A second colon stays in the port text and fails as a non-digit. Port 0 passes Decimal, so it
  // is refused separately below.
  const std::optional<int> port = Decimal(text.substr(colon + 1), 5, 65535);
  if (!e || !port || *port == 0) return std::nullopt;
  e->port = *port;
  return e;
}

std::string Ipv4Endpoint::AddressText() const {
  return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
         std::to_string(address[3]);
}

}  // namespace engine
