/*
 * Puts the challenge components into the engine's component registry and hands the tracker's and
 * the list's Instance references to the state dump. FirebaseOrraEvents is registered as a
 * component only and gets no dump section.
 */
#include "game/progress/challenges/ChallengeRegistration.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/progress/challenges/ChallengeList.h"
#include "game/progress/challenges/ChallengeManager.h"
#include "game/progress/challenges/FirebaseOrraEvents.h"

namespace game {

void RegisterChallengeTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<ChallengeList>();
  ComponentRegistry::Register<ChallengeManager>();
  ComponentRegistry::Register<FirebaseOrraEvents>();

  engine::StateDump::RegisterInstance("ChallengeManager", ChallengeManager::Instance);
  engine::StateDump::RegisterInstance("ChallengeList", ChallengeList::Instance);
}

}  // namespace game
