#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace game {

// The pool of gold pieces the gold spawner lays out.
class CoinManager : public engine::Component {
  UPDRAFT_COMPONENT(CoinManager)
 public:
  static inline engine::InstanceRef<CoinManager> Instance;

  const engine::Template* coinToSpawn = nullptr;
  int amountToSpawn = 85;
  std::vector<engine::ObjectRef> coinList;

  // A free gold piece, neither moved nor switched on; nullptr when every piece is out.
  engine::GameObject* GetCoin() const;

  void Configure(engine::ComponentConfig& config) override;
  // The gold pool: its size and the positions of the copies in use.
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
