#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A read past what a packet holds: "Could not read value of type 'int'!" and its kin. The receive
// paths drop the packet that raised it.
class PacketError : public std::runtime_error {
 public:
  explicit PacketError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
