/*
 * Holds one optional server in a function-local static, empty until SetServer fills it; Server()
 * returns a reference, so a later SetServer shows through it.
 */
#include "engine/net/NetworkOptions.h"

namespace engine {
namespace {

std::optional<Ipv4Endpoint>& Stored() {
  static std::optional<Ipv4Endpoint> server;
  return server;
}

}  // namespace

void NetworkOptions::SetServer(std::optional<Ipv4Endpoint> server) { Stored() = server; }

const std::optional<Ipv4Endpoint>& NetworkOptions::Server() { return Stored(); }

}  // namespace engine
