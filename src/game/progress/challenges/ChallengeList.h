#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "game/progress/challenges/Challenges.h"

namespace engine {
struct Template;
}

namespace game {

// The challenge chain of the launch, read from its template once and kept across screen loads, so
// that a flag changed on one load is seen by the next without reading the data again. The data is
// checked when it is read: numbers 0, 1, 2 ... in order, known types, positive targets, rewards not
// below 0; a broken entry stops the program at start-up with the file, the object and the field.
//
//   {"type": "ChallengeList", "challenges": [
//     {"name": "Collect 10 gold", "number": 0, "type": "Coins", "steps": 10, "reward": 25}]}
class ChallengeList : public engine::Component {
  UPDRAFT_COMPONENT(ChallengeList)
 public:
  static inline engine::InstanceRef<ChallengeList> Instance;

  std::vector<Challenges> challenges;

  // The launch's list: the live one, else a copy of `from` made now and kept across loads; null
  // when there is none and `from` is null.
  static std::vector<Challenges>* Shared(const engine::Template* from);

  // Every challenge's two flags as the designers' data gives them: the chain starts over.
  void RestoreStartingFlags();

  void Configure(engine::ComponentConfig& config) override;
  // Every challenge with its two flags.
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;

 private:
  std::vector<Challenges> starting_;  // as read from the data
};

}  // namespace game
