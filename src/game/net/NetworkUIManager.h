#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"

namespace game {

// The user-name screen: the start menu with the name field and the connect button.
class NetworkUIManager : public engine::Component {
  UPDRAFT_COMPONENT(NetworkUIManager)
 public:
  static inline engine::InstanceRef<NetworkUIManager> instance;

  engine::ObjectRef startMenu;
  engine::ComponentRef<engine::InputField> usernameField;

  void Configure(engine::ComponentConfig& config) override;
  // The start menu as a panel, and the name field's text and lock.
  void Describe(nlohmann::json& out) const override;
  // The connect button: hides the menu and locks the name at once, then starts the connection. The
  // name is read when the server's welcome arrives.
  void ConnectToServer();

 protected:
  void Awake() override;
};

}  // namespace game
