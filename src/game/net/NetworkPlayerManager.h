#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace game {

// Who a player object stands for: the id and user name the server announced. When the template gives
// it a name label (a Text widget), the label shows the name just below the player on the screen.
class NetworkPlayerManager : public engine::Component {
  UPDRAFT_COMPONENT(NetworkPlayerManager)
 public:
  // Labels show at most this many characters of a name, however long a name the server sends.
  static constexpr std::size_t kMaxLabelLength = 24;

  int id = 0;
  std::string username;
  engine::ComponentRef<engine::Text> nameLabel;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
