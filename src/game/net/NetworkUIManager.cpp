#include "game/net/NetworkUIManager.h"

#include "engine/scene/ComponentConfig.h"
#include "game/net/Client.h"

namespace game {

void NetworkUIManager::Configure(engine::ComponentConfig& config) {
  config.Field("startMenu", startMenu);
  config.Field("usernameField", usernameField);
}

void NetworkUIManager::Awake() { engine::RegisterNetworkSingleton(instance, *this); }

void NetworkUIManager::ConnectToServer() {
  if (engine::GameObject* menu = startMenu.Get()) menu->SetActive(false);
  if (engine::InputField* field = usernameField.Get()) field->interactable = false;
  if (Client::instance) Client::instance->ConnectToServer();
}

}  // namespace game
