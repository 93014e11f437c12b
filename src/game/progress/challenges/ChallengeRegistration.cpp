#include "game/progress/challenges/ChallengeRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/UIManager.h"
#include "game/progress/challenges/ChallengeList.h"
#include "game/progress/challenges/ChallengeManager.h"
#include "game/progress/challenges/FirebaseOrraEvents.h"

namespace game {
namespace {

template <class T>
void DumpInstance(const char* name) {
  engine::StateDump::Register(name, []() -> nlohmann::json {
    const T* instance = T::Instance.Get();
    if (!instance) return nullptr;
    nlohmann::json out;
    instance->Describe(out);
    return out;
  });
}

}  // namespace

void RegisterChallengeTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<ChallengeList>();
  ComponentRegistry::Register<ChallengeManager>();
  ComponentRegistry::Register<FirebaseOrraEvents>();
  ComponentRegistry::Register<UIManager>();

  DumpInstance<ChallengeManager>("ChallengeManager");
  DumpInstance<ChallengeList>("ChallengeList");
  DumpInstance<UIManager>("UIManager");
}

}  // namespace game
