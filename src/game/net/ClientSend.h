#pragma once

#include "game/net/Packet.h"

namespace game {

// Builds and sends the client's messages, on the frame thread.
class ClientSend {
 public:
  // Puts the length in front and writes the packet on the TCP stream.
  static void SendTCPData(Packet& packet);
  // Puts the length and then the client id in front and sends one datagram.
  static void SendUDPData(Packet& packet);
  // The client id from welcome and the name in the user-name field.
  static void WelcomeReceived();
};

}  // namespace game
