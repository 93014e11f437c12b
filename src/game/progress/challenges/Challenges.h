#pragma once

#include <cstdint>
#include <string>

#include "game/save/SaveEnums.h"

namespace game {

// One challenge of the designers' chain. The records are shared by every screen of a launch: the
// tracker changes the two flags in place, and each load of the game screen overwrites them from
// "/Challenge.dat" wherever the file has a matching item.
struct Challenges {
  std::string m_nameOfChallenge;
  std::int32_t m_challengeNumber = 0;  // 0, 1, 2 ... in list order
  bool m_isActive = false;             // never set by the tracker; an entry with it set is skipped
  bool m_isCompleted = false;
  std::int32_t m_numberOfSteps = 0;  // the target
  ChallengeTypes m_typeOfChallenge = ChallengeTypes::Coins;
  std::int32_t m_completeRewardAmount = 0;  // gold paid on completion
};

}  // namespace game
