#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// Shows the spendable gold in the text widget on its own object. On the game screen it keeps the
// amount of the screen's first frame until the craft has started to climb and follows the live
// amount from then on; on the glider screen it always follows it, so purchases show at once.
class CoinAccountsDisplay : public engine::Component {
  UPDRAFT_COMPONENT(CoinAccountsDisplay)
 public:
  engine::ComponentRef<engine::Text> goldCountTxt;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Refresh();
};

}  // namespace game
