#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/net/NetworkPlayerManager.h"
#include "game/net/Quaternion.h"

namespace game {

// Places the players the server announces: a copy of `localPlayerTemplate` for the client's own id,
// of `playerTemplate` for every other, kept in `players` by id.
//
// `players` lives for the whole program and holds weak handles, so the entry of a player whose screen
// is gone reads as none. A repeated id while its player lives is ignored (the first announcement
// stays); an id whose player is gone gets the new one. A spawn with a position that is not finite or a
// rotation that is not usable (not finite, or of length zero) is ignored, and so is a new player once
// the table holds kMaxPlayers live players.
class NetworkGameManager : public engine::Component {
  UPDRAFT_COMPONENT(NetworkGameManager)
 public:
  static constexpr std::size_t kMaxPlayers = 256;

  static inline engine::InstanceRef<NetworkGameManager> instance;
  static inline std::map<int, engine::ComponentRef<NetworkPlayerManager>> players;

  const engine::Template* localPlayerTemplate = nullptr;
  const engine::Template* playerTemplate = nullptr;
  // Spawns ignored for the reasons above; only the first is logged, so a peer cannot flood the log.
  int ignoredSpawns = 0;

  void Configure(engine::ComponentConfig& config) override;
  // The live players (id, user name, position, the template they were copied from) and the
  // ignored spawns.
  void Describe(nlohmann::json& out) const override;
  void SpawnPlayer(int id, const std::string& username, engine::Vector3 position, Quaternion rotation);

 protected:
  void Awake() override;

 private:
  // Makes room for one more player by forgetting the entries whose players are gone.
  static bool RoomForOneMore();
  void Ignore(int id, const std::string& reason);
};

}  // namespace game
