/*
 * Turns a spawn announcement into a player object and remembers it by id. SpawnPlayer checks the
 * values, the id and the room in the table before it copies a template, so a refused spawn leaves
 * no object behind and goes through Ignore to be counted. The table is static while the ignored
 * count belongs to the component, and Describe reports both.
 */
#include "game/net/NetworkGameManager.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/runtime/StateDump.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentConfig.h"
#include "game/net/Client.h"

namespace game {

void NetworkGameManager::Configure(engine::ComponentConfig& config) {
  config.Field("localPlayerTemplate", localPlayerTemplate);
  config.Field("playerTemplate", playerTemplate);
}

void NetworkGameManager::Describe(nlohmann::json& out) const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [id, ref] : players) {
    // An entry whose player is gone still sits in the table, so the list can be shorter than
    // `players`. The map keeps it in ascending id order.
    const NetworkPlayerManager* p = ref.Get();
    if (!p) continue;
    list.push_back({{"id", p->id},
                    {"username", p->username},
                    {"position", engine::StateDump::Position(p->GetGameObject())},
                    {"template", p->GetGameObject().Name()}});
  }
  out = {{"players", list}, {"ignoredSpawns", ignoredSpawns}};
}

void NetworkGameManager::Awake() { engine::RegisterNetworkSingleton(instance, *this); }

bool NetworkGameManager::RoomForOneMore() {
  // Dead entries are cleared only when the table is full. With 256 entries of which 3 are dead,
  // the erase leaves 253 and there is room; with 256 live ones nothing goes and the answer is
  // false.
  if (players.size() < kMaxPlayers) return true;
  std::erase_if(players, [](const auto& entry) { return !entry.second; });
  return players.size() < kMaxPlayers;
}

void NetworkGameManager::Ignore(int id, const std::string& reason) {
  // The increment comes after the comparison, so the first call sees 0 and logs, and later calls
  // just raise the count.
  if (ignoredSpawns++ == 0)
    engine::Log::Info("spawnPlayer for player " + std::to_string(id) + " ignored: " + reason + " (later ones are only counted)");
}

void NetworkGameManager::SpawnPlayer(int id, const std::string& username, engine::Vector3 position, Quaternion rotation) {
  // Must come before the rotation is turned into Euler angles below, which needs finite components
  // and a length other than zero.
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) || !rotation.IsUsable())
    return Ignore(id, "its position or rotation is not usable");
  const auto existing = players.find(id);
  if (existing != players.end() && existing->second) return Ignore(id, "that player is already in the game");
  // An id that is in the table with a dead player skips the room check, because its entry is
  // overwritten below and the table does not grow.
  if (existing == players.end() && !RoomForOneMore()) return Ignore(id, "the game is full");
  // The id comes from the server's welcome, so the client's own spawn gets the local template only
  // once that has been handled. Without a Client the comparison uses 0.
  const int myId = Client::instance ? Client::instance->myId : 0;
  const engine::Template* from = id == myId ? localPlayerTemplate : playerTemplate;
  engine::GameObject* copy = engine::Instantiate(from, position, rotation.ToEulerAngles());
  // Nothing has been stored yet, so a failed copy leaves the table and the ignored count as they
  // were.
  if (!copy) return;
  NetworkPlayerManager* player = copy->GetComponent<NetworkPlayerManager>();
  // A template may carry this component already, with its name label set up; adding one covers
  // templates that do not.
  if (!player) player = copy->AddComponent<NetworkPlayerManager>();
  player->id = id;
  player->username = username;
  players[id] = engine::ComponentRef<NetworkPlayerManager>(player);
}

}  // namespace game
