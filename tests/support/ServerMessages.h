/*
 * Builds the bytes a game server would send, for tests that feed them to the client: each message
 * is a packet id followed by its fields in the order they are read, and Framed turns it into a
 * complete frame.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/net/Packet.h"
#include "game/net/PacketIds.h"

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

// A TCP frame: the length, then the body.
inline Bytes Framed(game::Packet& body) {
  body.WriteLength();
  return body.ToArray();
}

inline Bytes WelcomeFrame(const std::string& greeting, int id) {
  game::Packet p(static_cast<int>(game::ServerPackets::welcome));
  p.Write(greeting);
  p.Write(static_cast<std::int32_t>(id));
  return Framed(p);
}

inline Bytes SpawnFrame(int id, const std::string& name, engine::Vector3 at, game::Quaternion rotation = {}) {
  game::Packet p(static_cast<int>(game::ServerPackets::spawnPlayer));
  p.Write(static_cast<std::int32_t>(id));
  p.Write(name);
  p.Write(at);
  p.Write(rotation);
  return Framed(p);
}

// Puts the frames end to end with nothing between them, so one send can carry several.
inline Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace testing_support
