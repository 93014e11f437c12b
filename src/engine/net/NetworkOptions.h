#pragma once

#include <optional>

#include "engine/net/Ipv4Endpoint.h"

namespace engine {

// What the command line says about network play: whether it is on (`--network`) and which server to
// use instead of the one a screen names (`--server`). Set once at start-up, before any network thread
// exists, and only read afterwards.
class NetworkOptions {
 public:
  static void Set(bool enabled, std::optional<Ipv4Endpoint> server);
  static bool Enabled();
  static const std::optional<Ipv4Endpoint>& Server();
};

}  // namespace engine
