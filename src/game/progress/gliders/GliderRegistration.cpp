#include "game/progress/gliders/GliderRegistration.h"

#include "engine/app/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/progress/gliders/GliderCatalogue.h"
#include "game/progress/gliders/NewGliderUnlocked.h"
#include "game/progress/gliders/OpenSkins.h"
#include "game/progress/gliders/ResetButton.h"
#include "game/progress/gliders/ShipImageSelect.h"
#include "game/progress/gliders/ShipSelectManager.h"
#include "game/progress/gliders/SkinsManager.h"
#include "game/session/BackToHome.h"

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

// The notice has no instance of its own: the first one on the screen.
nlohmann::json DumpNotice() {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  for (engine::GameObject* root : world->Roots()) {
    if (const auto* notice = root->GetComponentInChildren<NewGliderUnlocked>(true)) {
      nlohmann::json out;
      notice->Describe(out);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

void RegisterGliderTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<GliderCatalogue>();
  ComponentRegistry::Register<ShipImageSelect>();
  ComponentRegistry::Register<BuyBtn>();
  ComponentRegistry::Register<SkinsManager>();
  ComponentRegistry::Register<ShipSelectManager>();
  ComponentRegistry::Register<NewGliderUnlocked>();
  ComponentRegistry::Register<OpenSkins>();
  ComponentRegistry::Register<ResetButton>();
  ComponentRegistry::Register<Yes>();
  ComponentRegistry::Register<BackToHome>();

  DumpInstance<GliderCatalogue>("GliderCatalogue");
  DumpInstance<SkinsManager>("SkinsManager");
  DumpInstance<ShipSelectManager>("ShipSelectManager");
  engine::StateDump::Register("NewGliderUnlocked", DumpNotice);
}

}  // namespace game
