#pragma once

#include <optional>

#include "engine/net/Ipv4Endpoint.h"

namespace engine {

// The game server the command line names (`--server`), used instead of the one a screen names. Set
// once at start-up, before any network thread exists, and only read afterwards.
class NetworkOptions {
 public:
  static void SetServer(std::optional<Ipv4Endpoint> server);
  static const std::optional<Ipv4Endpoint>& Server();
};

}  // namespace engine
