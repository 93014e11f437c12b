#include "game/net/NetRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/net/Client.h"
#include "game/net/NetworkCameraFollow.h"
#include "game/net/NetworkGameManager.h"
#include "game/net/NetworkPlayerController.h"
#include "game/net/NetworkPlayerManager.h"
#include "game/net/NetworkUIManager.h"
#include "game/net/ThreadManager.h"

namespace game {

void RegisterNetTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Client>();
  ComponentRegistry::Register<ThreadManager>();
  ComponentRegistry::Register<NetworkUIManager>();
  ComponentRegistry::Register<NetworkGameManager>();
  ComponentRegistry::Register<NetworkPlayerManager>();
  ComponentRegistry::Register<NetworkPlayerController>();
  ComponentRegistry::Register<NetworkCameraFollow>();
  ComponentRegistry::RegisterMethod<NetworkUIManager>("ConnectToServer", &NetworkUIManager::ConnectToServer);

  engine::StateDump::Register("Client", []() -> nlohmann::json {
    const Client* client = Client::instance.Get();
    if (!client) return nullptr;
    return {{"myId", client->myId},
            {"state", client->ConnectionState()},
            {"udpOpen", client->udp && client->udp->IsOpen()},
            {"ip", client->ip},
            {"port", client->port}};
  });
  engine::StateDump::Register("NetworkGameManager", []() -> nlohmann::json {
    if (!NetworkGameManager::instance) return nullptr;
    nlohmann::json players = nlohmann::json::array();
    for (const auto& [id, ref] : NetworkGameManager::players) {
      const NetworkPlayerManager* p = ref.Get();
      if (!p) continue;
      const engine::Vector3 at = p->GetTransform().Position();
      players.push_back({{"id", p->id},
                         {"username", p->username},
                         {"position", {at.x, at.y, at.z}},
                         {"template", p->GetGameObject().Name()}});
    }
    return {{"players", players}};
  });
  engine::StateDump::Register("NetworkUIManager", []() -> nlohmann::json {
    const NetworkUIManager* ui = NetworkUIManager::instance.Get();
    if (!ui) return nullptr;
    nlohmann::json field = nullptr;
    if (const engine::InputField* f = ui->usernameField.Get())
      field = {{"text", f->text},
               {"interactable", f->interactable},
               {"visible", f->GetGameObject().ActiveInHierarchy()}};
    return {{"startMenu", engine::StateDump::Panel(ui->startMenu)}, {"usernameField", field}};
  });
}

}  // namespace game
