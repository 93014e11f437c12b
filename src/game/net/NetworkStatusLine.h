#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace game {

class Client;

// The network screen's status line: what the connection is doing, in words, every frame. Empty
// until the player presses Connect.
//
//   {"type": "NetworkStatusLine", "statusText": "Canvas/StatusText"}
class NetworkStatusLine : public engine::Component {
  UPDRAFT_COMPONENT(NetworkStatusLine)
 public:
  engine::ComponentRef<engine::Text> statusText;

  void Configure(engine::ComponentConfig& config) override;
  // The line for `client` as it stands; `name` is the name the player logs on with.
  static std::string Words(const Client& client, const std::string& name);

 protected:
  void Update() override;
};

}  // namespace game
