#include "engine/net/NetworkOptions.h"

namespace engine {
namespace {

struct State {
  bool enabled = false;
  std::optional<Ipv4Endpoint> server;
};

State& Get() {
  static State state;
  return state;
}

}  // namespace

void NetworkOptions::Set(bool enabled, std::optional<Ipv4Endpoint> server) {
  Get().enabled = enabled;
  Get().server = server;
}

bool NetworkOptions::Enabled() { return Get().enabled; }

const std::optional<Ipv4Endpoint>& NetworkOptions::Server() { return Get().server; }

}  // namespace engine
