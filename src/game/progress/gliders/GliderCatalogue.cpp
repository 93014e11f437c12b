/*
 * Turns a template's glider entries into the launch's list and moves the two ownership flags
 * between that list and the stored record. Configure fills the list from the data, and Awake then
 * lays the saved flags over it, so a matching saved item wins over the template. Screens reach the
 * list through Shared, which makes the object on first demand, while RecordsOf parses a template
 * without making one. Both ways of parsing go through ReadGliders and so apply the same checks.
 */
#include "game/progress/gliders/GliderCatalogue.h"

#include <set>

#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/DataError.h"
#include "engine/scene/Template.h"
#include "engine/runtime/Prefs.h"
#include "game/progress/RecordFields.h"
#include "game/save/ListMatching.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveFiles.h"

namespace game {
namespace {

std::vector<Glider> ReadGliders(engine::ComponentConfig& config) {
  if (!config.Has("gliders")) config.Fail("gliders", "the glider catalogue is missing");
  const engine::DataNode list = config.At("gliders");
  if (!list.IsArray() || list.Empty()) config.Fail("gliders", "expected a non-empty array of gliders");
  std::vector<Glider> gliders;
  std::set<ShipType> seen;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    RecordFields entry(config, "gliders", i, list[i]);
    Glider g;
    g.gliderImg = entry.String("gliderImg");
    g.shipType = entry.Enum<ShipType>("shipType");
    g.shipCondition = entry.Enum<ShipImageConditions>("shipCondition");
    g.conditionLength = entry.Int("conditionLength");
    g.isUnlocked = entry.Bool("isUnlocked", false);
    g.isEquipped = entry.Bool("isEquipped", false);
    entry.CheckAllRead();
    if (g.conditionLength < 0) entry.Fail("conditionLength", "a threshold cannot be below 0");
    // insert reports false for a model already in the set, so of two entries with one model the
    // later is the one that fails.
    if (!seen.insert(g.shipType).second)
      entry.Fail("shipType", "the model is listed twice; the save file tells gliders apart by model");
    gliders.push_back(std::move(g));
  }
  return gliders;
}

}  // namespace

void GliderCatalogue::Configure(engine::ComponentConfig& config) {
  gliders = ReadGliders(config);
  UnlockAlwaysAvailable(gliders);
}

void GliderCatalogue::Awake() {
  // A catalogue that is turned down as the singleton stops here: it is neither kept across loads
  // nor given the stored flags.
  if (!engine::RegisterSingleton(Instance, *this)) return;
  engine::DontDestroyOnLoad(&GetGameObject());
  // Without the marker the file is not read, and the flags from the template stand. The same holds
  // when the load yields no record.
  if (!engine::Prefs::HasKey(PrefKeys::SkinsManager)) return;
  if (const auto loaded = LoadSaveFile<Skins>(engine::Engine::Current()->Data()); loaded.record)
    ApplyStored(*loaded.record, gliders);
}

std::vector<Glider>* GliderCatalogue::Shared(const engine::Template* from) {
  // Instantiating runs Awake, which sets Instance, so the test below sees the new object. The
  // result points at the component's own vector: callers change the launch's records in place.
  if (!Instance && from) engine::Instantiate(from, {});
  return Instance ? &Instance->gliders : nullptr;
}

std::vector<Glider> GliderCatalogue::RecordsOf(const engine::Template& from, const engine::ObjectResolver& resolver) {
  for (const engine::DataNode c : from.description.Find("components")) {
    // The first GliderCatalogue component decides; the loop returns from it and later ones are not
    // looked at.
    if (!c.IsObject() || c.Find("type").String() != kTypeName) continue;
    engine::ComponentConfig config(c, resolver, from.file + ": template '" + from.name + "'");
    return ReadGliders(config);
  }
  throw engine::DataError(from.file + ": template '" + from.name + "' has no GliderCatalogue");
}

void GliderCatalogue::UnlockAlwaysAvailable(std::vector<Glider>& gliders) {
  for (Glider& g : gliders)
    if (g.shipType == kAlwaysUnlocked) g.isUnlocked = true;
}

void GliderCatalogue::ApplyStored(const Skins& stored, std::vector<Glider>& gliders) {
  ApplyByPosition(
      stored.gliderShips, gliders, GliderIdentity, [](const Glider& g) { return g.shipType; },
      [](const SaveGameItem& item, Glider& g) {
        g.isUnlocked = item.isUnlocked;
        g.isEquipped = item.isEquipped;
      });
  // Has to come after the stored flags, because an item with isUnlocked false for this model would
  // otherwise leave it locked.
  UnlockAlwaysAvailable(gliders);
}

Skins GliderCatalogue::ToStored(std::int32_t currentSkin, const std::vector<Glider>& gliders) {
  Skins record;
  record.currentSkin = currentSkin;
  // The braces fill the item by position: model, equipped, unlocked. Both flags are bool, so
  // swapping them would still compile and store each as the other.
  for (const Glider& g : gliders) record.gliderShips.push_back({g.shipType, g.isEquipped, g.isUnlocked});
  return record;
}

void GliderCatalogue::Describe(nlohmann::json& out) const {
  out = nlohmann::json::array();
  for (const Glider& g : gliders) {
    out.push_back({{"shipType", EnumValueName(g.shipType)},
                   {"shipCondition", EnumValueName(g.shipCondition)},
                   {"conditionLength", g.conditionLength},
                   {"gliderImg", g.gliderImg},
                   {"isUnlocked", g.isUnlocked},
                   {"isEquipped", g.isEquipped}});
  }
}

}  // namespace game
