#pragma once

#include "game/net/Packet.h"

namespace game {

// The handlers of server messages, run on the frame thread with the read position after the identifier.
class ClientHandle {
 public:
  // Greeting and client id: logs the greeting, keeps the id, answers with welcomeReceived and opens UDP
  // on the TCP connection's local port.
  static void Welcome(Packet& packet);
  // Player id, user name, position and rotation, handed to the network game manager.
  static void SpawnPlayer(Packet& packet);
};

}  // namespace game
