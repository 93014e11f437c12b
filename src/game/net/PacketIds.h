#pragma once

namespace game {

// The first value of every message body, a 32-bit integer.
enum class ServerPackets : int { welcome = 1, spawnPlayer = 2, playerPosition = 3, playerRotation = 4 };
enum class ClientPackets : int { welcomeReceived = 1, playerMovement = 2 };

}  // namespace game
