/*
 * Creates the craft the player flies and revives it after a continue. Configure checks the
 * templates against the catalogue, Awake takes the shared catalogue, and Start reads the equipped
 * index from the save file before it instantiates the one matching template. From then on Update
 * acts only when a continue is under way and the craft is switched off.
 */
#include "game/progress/gliders/ShipSelectManager.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Prefs.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/CourseCamera.h"
#include "game/progress/gliders/GliderCatalogue.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveFiles.h"
#include "game/session/GameManager.h"

namespace game {

void ShipSelectManager::Configure(engine::ComponentConfig& config) {
  config.Field("ships", ships);
  config.Field("gliders", catalogueTemplate_);
  if (!catalogueTemplate_) return;
  // Start picks a template by glider index, so both lists must have the same length.
  const std::size_t count = GliderCatalogue::RecordsOf(*catalogueTemplate_, config.Resolver()).size();
  if (ships.size() != count)
    config.Fail("ships", std::to_string(ships.size()) + " craft templates for a catalogue of " + std::to_string(count) +
                             " gliders");
}

void ShipSelectManager::Awake() {
  const bool registered = engine::RegisterSingleton(Instance, *this);
  currentShips.clear();
  if (registered && !gliders) gliders = GliderCatalogue::Shared(catalogueTemplate_);
}

void ShipSelectManager::Start() {
  if (engine::Prefs::HasKey(PrefKeys::SkinsManager)) LoadCurrentSkin();
  // At most one index matches. With no match or a null template currentShip stays empty, and
  // Update then returns at once.
  for (std::size_t i = 0; i < ships.size(); ++i) {
    if (static_cast<std::int32_t>(i) != currentSkin || !ships[i]) continue;
    engine::GameObject* craft = engine::Instantiate(ships[i], {0, kCraftStartY, 0});
    if (!craft) continue;
    // Switched off while it is placed, so that it becomes active already at its start position.
    craft->SetActive(false);
    craft->GetTransform().SetPosition({0, kCraftStartY, 0});
    craft->SetActive(true);
    currentShip = craft;
    currentShips.emplace_back(craft);
  }
  // The camera copies the craft's climb from the craft's own step, so it has to step after it.
  if (CourseCamera* camera = CourseCamera::Current.Get(); camera && currentShip)
    GetGameObject().GetWorld().MoveToEndOfOrder(*camera);
}

void ShipSelectManager::Update() {
  const GameManager* session = GameManager::Instance.Get();
  engine::GameObject* craft = currentShip.Get();
  if (!session || !session->isContinuing || !craft || craft->ActiveSelf()) return;
  if (!CourseCamera::Current) return;
  const engine::Vector3 own = craft->GetTransform().Position();
  // The craft returns at the camera's x, below its centre, and keeps its own depth: a camera at y
  // 20 puts it at 18.5.
  craft->GetTransform().SetPosition({CourseCamera::CamPos.x, CourseCamera::CamPos.y - kContinueBelowCamera, own.z});
  craft->SetActive(true);
}

void ShipSelectManager::LoadCurrentSkin() {
  const auto loaded = LoadSaveFile<Skins>(engine::Engine::Current()->Data());
  // Without a readable record currentSkin keeps its value, 0 by default.
  if (!loaded.record) return;
  const auto& items = loaded.record->gliderShips;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].isUnlocked && items[i].isEquipped) currentSkin = static_cast<std::int32_t>(i);
}

void ShipSelectManager::SaveNewCurrent(std::int32_t newCurrentSkin) {
  currentSkin = newCurrentSkin;
  // An index outside the catalogue is never written to the file.
  if (!gliders || newCurrentSkin < 0 || static_cast<std::size_t>(newCurrentSkin) >= gliders->size()) return;
  WriteSaveFile(engine::Engine::Current()->Data(), GliderCatalogue::ToStored(currentSkin, *gliders));
}

void ShipSelectManager::Describe(nlohmann::json& out) const {
  nlohmann::json ship = nullptr;
  if (const engine::GameObject* craft = currentShip.Get()) {
    ship = {
        {"name", craft->Name()},
        {"active", craft->ActiveSelf()},
        {"position",
         {craft->GetTransform().Position().x, craft->GetTransform().Position().y, craft->GetTransform().Position().z}}};
  }
  int live = 0;
  // Counts only the references that still resolve to an object.
  for (const engine::ObjectRef& ref : currentShips) live += ref ? 1 : 0;
  out = {{"currentSkin", currentSkin}, {"ships", ships.size()}, {"currentShip", ship}, {"currentShips", live}};
}

}  // namespace game
