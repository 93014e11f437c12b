#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A literal IPv4 address in dotted form and a port, as the network settings and the command line give
// them. Parsing is strict: four decimal parts from 0 to 255 without leading zeros, nothing else.
struct Ipv4Endpoint {
  std::array<std::uint8_t, 4> address{};
  int port = 0;

  // "A.B.C.D" alone; the port is left 0.
  static std::optional<Ipv4Endpoint> ParseAddress(std::string_view text);
  // "A.B.C.D:PORT" with PORT from 1 to 65535.
  static std::optional<Ipv4Endpoint> Parse(std::string_view text);

  std::string AddressText() const;
  std::string Text() const { return AddressText() + ":" + std::to_string(port); }
};

}  // namespace engine
