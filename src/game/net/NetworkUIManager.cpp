/*
 * Starts the connection from the user-name screen and reports that screen's state for the dump.
 */
#include "game/net/NetworkUIManager.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"
#include "game/net/Client.h"

namespace game {

void NetworkUIManager::Configure(engine::ComponentConfig& config) {
  config.Field("startMenu", startMenu);
  config.Field("usernameField", usernameField);
}

void NetworkUIManager::Describe(nlohmann::json& out) const {
  // Stays JSON null when there is no name field, which tells that case apart from a field with
  // empty text.
  nlohmann::json field = nullptr;
  if (const engine::InputField* f = usernameField.Get())
    field = {{"text", f->text}, {"interactable", f->interactable}, {"visible", f->GetGameObject().ActiveInHierarchy()}};
  out = {{"startMenu", engine::StateDump::Panel(startMenu)}, {"usernameField", field}};
}

void NetworkUIManager::Awake() { engine::RegisterNetworkSingleton(instance, *this); }

void NetworkUIManager::ConnectToServer() {
  // Each step is guarded on its own, so a screen lacking the menu or the field still connects, and
  // the menu is hidden even when there is no Client to start.
  if (engine::GameObject* menu = startMenu.Get()) menu->SetActive(false);
  if (engine::InputField* field = usernameField.Get()) field->interactable = false;
  if (Client::instance) Client::instance->ConnectToServer();
}

}  // namespace game
