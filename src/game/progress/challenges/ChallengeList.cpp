/*
 * Turns the designers' data into the challenge chain and holds it for the whole launch. Configure
 * fills and checks the chain and keeps an untouched copy, Awake makes the first list survive
 * screen changes, and Shared hands out a pointer to the live chain, creating the list on demand.
 * Callers change flags directly in that chain.
 */
#include "game/progress/challenges/ChallengeList.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentConfig.h"
#include "game/progress/RecordFields.h"

namespace game {

void ChallengeList::Configure(engine::ComponentConfig& config) {
  if (!config.Has("challenges")) config.Fail("challenges", "the challenge list is missing");
  const engine::DataNode list = config.At("challenges");
  if (!list.IsArray()) config.Fail("challenges", "expected an array of challenges");
  challenges.clear();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    RecordFields entry(config, "challenges", i, list[i]);
    Challenges c;
    c.m_nameOfChallenge = entry.String("name");
    c.m_challengeNumber = entry.Int("number");
    c.m_typeOfChallenge = entry.Enum<ChallengeTypes>("type");
    c.m_numberOfSteps = entry.Int("steps");
    c.m_completeRewardAmount = entry.Int("reward");
    c.m_isActive = entry.Bool("isActive", false);
    c.m_isCompleted = entry.Bool("isCompleted", false);
    entry.CheckAllRead();
    // The number must equal the position, so the entry at index 2 has to carry number 2. The
    // challenge panel relies on this when it shows the number as the count of challenges before
    // it.
    if (c.m_challengeNumber != static_cast<int>(i))
      entry.Fail("number", "expected " + std::to_string(i) + ": challenges are numbered 0, 1, 2 ... in order");
    if (c.m_numberOfSteps <= 0) entry.Fail("steps", "a target must be above 0");
    if (c.m_completeRewardAmount < 0) entry.Fail("reward", "a reward cannot be below 0");
    challenges.push_back(std::move(c));
  }
  // Copied once every entry has passed and before saved progress can change the flags.
  starting_ = challenges;
}

// Writes the flags in place instead of assigning the whole vector, so pointers to its elements
// stay valid.
void ChallengeList::RestoreStartingFlags() {
  for (std::size_t i = 0; i < challenges.size() && i < starting_.size(); ++i) {
    challenges[i].m_isActive = starting_[i].m_isActive;
    challenges[i].m_isCompleted = starting_[i].m_isCompleted;
  }
}

void ChallengeList::Awake() {
  if (engine::RegisterSingleton(Instance, *this)) engine::DontDestroyOnLoad(&GetGameObject());
}

std::vector<Challenges>* ChallengeList::Shared(const engine::Template* from) {
  // The new copy registers itself in Awake, so Instance is tested again below rather than using
  // the result of the call.
  if (!Instance && from) engine::Instantiate(from, {});
  return Instance ? &Instance->challenges : nullptr;
}

void ChallengeList::Describe(nlohmann::json& out) const {
  out = nlohmann::json::array();
  for (const Challenges& c : challenges) {
    out.push_back({{"m_nameOfChallenge", c.m_nameOfChallenge},
                   {"m_challengeNumber", c.m_challengeNumber},
                   {"m_typeOfChallenge", EnumValueName(c.m_typeOfChallenge)},
                   {"m_numberOfSteps", c.m_numberOfSteps},
                   {"m_completeRewardAmount", c.m_completeRewardAmount},
                   {"m_isActive", c.m_isActive},
                   {"m_isCompleted", c.m_isCompleted}});
  }
}

}  // namespace game
