/*
 * Drives the glider selection screen from one shared index, focus, which ties together a picture,
 * its price label, its badge and its catalogue entry. Start loads the saved flags, level and
 * distance before it draws anything. After that each frame handles taps on pictures, then a press
 * of the button, then redraws the button from the catalogue. Unlocking, buying and equipping
 * change flags in the shared catalogue, and SaveGame writes those flags out at the end of every
 * handled press.
 */
#include "game/progress/gliders/SkinsManager.h"

#include <algorithm>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Prefs.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/LookTemplates.h"
#include "engine/ui/Widget.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/gliders/BuyBtn.h"
#include "game/progress/gliders/GliderCatalogue.h"
#include "game/progress/gliders/ShipImageSelect.h"
#include "game/progress/gliders/UnlockRules.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveFiles.h"

namespace game {
namespace {

// Turns a list of scene objects into a list of their widgets of type W. The order is kept, because
// index i must mean the same glider in every list. An object that is gone or has no such widget is
// reported through Fail under the field's name.
template <class W>
std::vector<engine::ComponentRef<W>> WidgetList(engine::ComponentConfig& config, std::string_view field) {
  std::vector<engine::ObjectRef> objects;
  config.Field(field, objects);
  std::vector<engine::ComponentRef<W>> widgets;
  for (const engine::ObjectRef& ref : objects) {
    engine::GameObject* o = ref.Get();
    W* w = o ? o->GetComponent<W>() : nullptr;
    if (!w)
      config.Fail(field, "object '" + (o ? o->Name() : std::string("?")) + "' has no " + std::string(W::kTypeName));
    widgets.emplace_back(w);
  }
  return widgets;
}

// Gives null for a negative index, one past the end, or an entry whose widget is gone, so callers
// can pass focus without a range check of their own and test only the result.
template <class T>
T* At(const std::vector<engine::ComponentRef<T>>& list, std::int32_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].Get() : nullptr;
}

nlohmann::json ColorJson(const engine::Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

void SkinsManager::Configure(engine::ComponentConfig& config) {
  skins = WidgetList<engine::Image>(config, "skins");
  gliderCostStatusList = WidgetList<engine::Text>(config, "gliderCostStatusList");
  gliderCostStatusImg = WidgetList<engine::Image>(config, "gliderCostStatusImg");
  config.Field("gliders", catalogueTemplate_);
  config.Field("selectedSkin", selectedSkin);
  // An empty name passes unchecked; any other must name a template that can be drawn, so a
  // misspelt frame shows up while the data is read and not as a missing frame on the screen.
  if (!selectedSkin.empty()) {
    // The frame is drawn as a look: a template with a shape.
    const engine::Template* frame = config.Resolver().FindTemplate(selectedSkin);
    const auto find = [&](std::string_view name) { return config.Resolver().FindTemplate(name); };
    if (!frame || !engine::LookTemplates::LookFields(*frame, find))
      config.Fail("selectedSkin", "no template with a shape called '" + selectedSkin + "' to draw the frame");
  }
  config.Field("lockedText", lockedText);
  config.Field("buyBtn", buyBtn);
  config.Field("buyBtnText", buyBtnText);
  config.Field("equipLook", equipLook);
  config.Field("buyLook", buyLook);
  config.Field("idleLook", idleLook);
  config.Field("notEnoughGold", notEnoughGold);
  if (!catalogueTemplate_) return;
  // Every pass over the pictures reads the catalogue, the labels and the badges at the same index,
  // and the first frame reads the second picture.
  const std::size_t count = GliderCatalogue::RecordsOf(*catalogueTemplate_, config.Resolver()).size();
  // With ten gliders in the catalogue, a list of nine is refused here, before a pass could run
  // past its end.
  const auto expect = [&](std::string_view field, std::size_t size) {
    if (size != count)
      config.Fail(field, std::to_string(size) + " entries for a catalogue of " + std::to_string(count) + " gliders");
  };
  expect("skins", skins.size());
  expect("gliderCostStatusList", gliderCostStatusList.size());
  expect("gliderCostStatusImg", gliderCostStatusImg.size());
  if (skins.size() < 2) config.Fail("skins", "the glider screen needs at least two pictures");
}

void SkinsManager::Awake() {
  // An instance that is not registered gets no catalogue; its gliders pointer stays as it was,
  // null by default.
  if (!engine::RegisterSingleton(Instance, *this)) return;
  if (!gliders) gliders = GliderCatalogue::Shared(catalogueTemplate_);
}

void SkinsManager::Start() {
  // The preference is only the starting value: when the marker key exists, Load replaces it with
  // the index in the save file. Both come before the drawing below, which depends on currentSkin
  // and on the loaded flags.
  currentSkin = engine::Prefs::GetInt(PrefKeys::CurrentBall);
  if (engine::Prefs::HasKey(PrefKeys::SkinsManager)) Load();
  LoadLevel();
  if (engine::Prefs::HasKey(PrefKeys::Distance)) highestDistance = engine::Prefs::GetInt(PrefKeys::Distance);
  // Taken before any tinting. If glider 1 is the equipped one, reading its colour after the next
  // loop would make the equipped green the colour of unselected pictures too.
  if (const engine::Image* second = Picture(1)) colorUnselected = second->color;

  const auto count = static_cast<std::int32_t>(skins.size());
  for (std::int32_t i = 0; i < count; ++i) {
    if (i != currentSkin) continue;
    Tint(i, colorEquipped);
    Frame(i, true);
    engine::Log::Info("CUrrent skin " + std::to_string(i));
  }
  // Each round clears every picture again, so only the last glider's marks stay on the pictures;
  // the labels, badges and the status line of every round stay.
  for (std::int32_t i = 0; i < count; ++i) {
    ClearPictures();
    // The loop is needed for its lasting effects: each unlocked glider's label is set to SOLD and
    // its badge hidden.
    if (HasCatalogue() && lockedText) ApplyStatus(i, true);
  }
  if (gliders && currentSkin >= 0 && static_cast<std::size_t>(currentSkin) < gliders->size()) {
    // The screen opens on the equipped glider: the caption and the button are its own.
    focus = currentSkin;
    if (lockedText) ApplyStatus(focus, false);
    const Glider& current = (*gliders)[static_cast<std::size_t>(currentSkin)];
    // ApplyStatus was called without layout, so it drew no frame; the frame is added here, and
    // only for a glider that is both equipped and unlocked.
    if (current.isEquipped && current.isUnlocked) {
      Tint(currentSkin, colorEquipped);
      Frame(currentSkin, true);
    }
  }
}

// The order matters: a tap moves focus before the button press is handled, so the press acts on
// the newly chosen glider, and the button is redrawn last, so it shows the result within the same
// frame.
void SkinsManager::Update() {
  GliderSelect();
  BuyBtnPressed();
  CheckWhetherEquipped();
}

bool SkinsManager::HasCatalogue() const { return gliders != nullptr; }

engine::Image* SkinsManager::Picture(std::int32_t i) const { return At(skins, i); }

void SkinsManager::Tint(std::int32_t i, const engine::Color& color) const {
  if (engine::Image* p = Picture(i)) p->color = color;
}

// The frame is the picture's own sprite name, so removing it means clearing that name. Describe
// reports a picture as framed when the name is not empty.
void SkinsManager::Frame(std::int32_t i, bool on) const {
  if (engine::Image* p = Picture(i)) p->sprite = on ? selectedSkin : std::string();
}

void SkinsManager::ClearPictures() const {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(skins.size()); ++i) {
    Frame(i, false);
    Tint(i, colorUnselected);
  }
}

void SkinsManager::SetLockedText(std::string text) const {
  if (engine::Text* t = lockedText.Get()) t->text = std::move(text);
}

// Shows one glider's state on its card and in the status line. The catalogue flags come first,
// with equipped ahead of unlocked; the picture's own condition is used only for a glider that is
// neither. It dereferences gliders, so a caller must have checked the catalogue. inLayout asks for
// the frame of an equipped glider as well; callers that frame the picture themselves pass false.
void SkinsManager::ApplyStatus(std::int32_t i, bool inLayout) {
  const engine::Image* picture = Picture(i);
  const ShipImageSelect* select = picture ? picture->GetGameObject().GetComponent<ShipImageSelect>() : nullptr;
  const Glider* entry =
      i >= 0 && static_cast<std::size_t>(i) < gliders->size() ? &(*gliders)[static_cast<std::size_t>(i)] : nullptr;
  const auto markSold = [&] {
    if (engine::Text* label = At(gliderCostStatusList, i)) label->text = "SOLD";
    if (engine::Image* badge = At(gliderCostStatusImg, i)) badge->GetGameObject().SetActive(false);
  };
  if (entry && entry->isEquipped) {
    if (inLayout) Frame(i, true);
    Tint(i, colorEquipped);
    markSold();
    SetLockedText("Skin Equipped");
  } else if (entry && entry->isUnlocked) {
    // The tint is left alone here, so the picture keeps the colour the caller gave it.
    markSold();
    SetLockedText("Skin Unlocked");
  } else if (select) {
    if (select->shipCondition == ShipImageConditions::GoldAmount && !entry) return;
    // A Distance condition of 500 gives "Cover a distance of more 500 M". A condition with no text
    // leaves both the status line and the tint as they were.
    if (auto text = LockedText(select->shipCondition, select->conditionLength)) {
      SetLockedText(std::move(*text));
      Tint(i, colorUnselected);
    }
  }
}

// Repeats on every frame for as long as a picture is pressed. The loop does not stop at the first
// hit, so with pictures 2 and 5 both pressed, 5 is handled last and ends up with the focus and the
// frame.
void SkinsManager::GliderSelect() {
  if (!HasCatalogue()) return;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(skins.size()); ++i) {
    const engine::Image* picture = Picture(i);
    const ShipImageSelect* select = picture ? picture->GetGameObject().GetComponent<ShipImageSelect>() : nullptr;
    if (!select || !select->isPressed) continue;
    focus = i;
    // Takes the frame off the earlier selection, and the green off the equipped glider as well;
    // ApplyStatus puts the green back only if the tapped glider is the equipped one.
    ClearPictures();
    Frame(i, true);
    if (lockedText) ApplyStatus(i, false);
  }
}

// Works out the button afresh from the catalogue entry at focus on every frame, so no other method
// has to update its label after a purchase or a change of selection.
void SkinsManager::CheckWhetherEquipped() {
  if (!gliders || gliders->empty() || focus < 0 || static_cast<std::size_t>(focus) >= gliders->size()) return;
  BuyBtn* button = buyBtn.Get();
  engine::Text* label = buyBtnText.Get();
  if (!button || !label) return;
  engine::Image* picture = button->GetGameObject().GetComponent<engine::Image>();
  const auto acceptPresses = [&](bool accepts) {
    if (picture) picture->raycastTarget = accepts;
  };
  const auto look = [&](const engine::Color& c) {
    if (picture) picture->color = c;
  };
  const Glider& entry = (*gliders)[static_cast<std::size_t>(focus)];
  if (entry.isUnlocked && !entry.isEquipped) {
    label->text = "Equip";
    acceptPresses(true);
    look(equipLook);
  } else if (entry.isUnlocked && entry.isEquipped) {
    label->text = "Equipped";
    look(idleLook);
  } else if (entry.isEquipped) {
    // Equipped but locked: left as it is.
  } else if (entry.shipCondition == ShipImageConditions::GoldAmount) {
    label->text = "Buy";
    // Presses stay enabled even when the gold falls short, since the press is what brings up the
    // message. With a price of 500, a balance of 499 gives the idle look and 500 the buy look; a
    // missing account counts as too little.
    acceptPresses(true);
    const CoinAccountsManager* account = CoinAccountsManager::Instance.Get();
    look(account && account->goldCount >= entry.conditionLength ? buyLook : idleLook);
  } else {
    label->text = "Locked";
    acceptPresses(false);
    look(idleLook);
  }
}

// Does nothing without a status line. Otherwise the tint is reset even when the condition has no
// text to show.
void SkinsManager::ShowLocked(std::int32_t picture, ShipImageConditions condition, std::int32_t n) {
  if (!lockedText) return;
  if (auto text = LockedText(condition, n)) SetLockedText(std::move(*text));
  Tint(picture, colorUnselected);
}

// Handles one press in two steps: first the unlock or purchase that the picture's condition
// allows, then equipping. Since the second step looks at the flag the first may have set, a single
// press can both buy a glider and equip it.
void SkinsManager::BuyBtnPressed() {
  BuyBtn* button = buyBtn.Get();
  if (!button || !button->isPressed) return;
  if (gliders) {
    const engine::Image* picture = Picture(focus);
    const ShipImageSelect* select = picture ? picture->GetGameObject().GetComponent<ShipImageSelect>() : nullptr;
    Glider* entry = focus >= 0 && static_cast<std::size_t>(focus) < gliders->size()
                        ? &(*gliders)[static_cast<std::size_t>(focus)]
                        : nullptr;
    if (select) {
      const std::int32_t n = select->conditionLength;
      switch (select->shipCondition) {
        case ShipImageConditions::Levels:
        case ShipImageConditions::Distance:
        case ShipImageConditions::Skins:
          // The comparison is strict: with a threshold of 10, level 10 is still refused and level
          // 11 passes.
          if (ConditionMet(select->shipCondition, n, currentLevel, highestDistance))
            UnlockPath();
          else
            ShowLocked(focus, select->shipCondition, n);
          break;
        case ShipImageConditions::GoldAmount: {
          CoinAccountsManager* account = CoinAccountsManager::Instance.Get();
          // A glider already owned skips the purchase, so it is not paid for twice and goes
          // straight on to the equip step.
          if (entry && !entry->isUnlocked && account) {
            if (account->goldCount >= n) {
              BuyPath(n);
            } else {
              ShowLocked(focus, select->shipCondition, n);
              if (engine::GameObject* message = notEnoughGold.Get()) {
                // Switching it off first makes a message that is still showing from an earlier
                // press start again.
                message->SetActive(false);
                message->SetActive(true);
              }
            }
          }
          break;
        }
      }
    }
    if (entry && entry->isUnlocked && !entry->isEquipped) {
      // All flags are cleared before one is set, which keeps a single glider equipped. After a
      // refused purchase the entry is still locked, so this block is skipped and the old glider
      // stays equipped.
      for (Glider& g : *gliders) g.isEquipped = false;
      entry->isEquipped = true;
      LogEquipGliderEvent(EnumValueName(entry->shipType));
    }
  }
  // Cleared even without a catalogue, so one press is not handled again on the next frame.
  button->isPressed = false;
  // A purchase or an unlock shows at once on its card: sold, padlock and price gone.
  if (gliders && focus >= 0 && static_cast<std::size_t>(focus) < gliders->size() &&
      (*gliders)[static_cast<std::size_t>(focus)].isUnlocked && lockedText)
    ApplyStatus(focus, false);
  // Comes last so that the file holds the flags changed above. It also runs after a press that
  // changed nothing.
  SaveGame();
}

// Also reached for a glider unlocked earlier whose condition still holds; then only currentSkin,
// the text and the tint change, because UnlockGlider returns early.
void SkinsManager::UnlockPath() {
  currentSkin = focus;
  SetLockedText("Skin Equipped");
  Tint(focus, colorEquipped);
  UnlockGlider();
}

void SkinsManager::BuyPath(std::int32_t price) {
  // The caller has checked the balance and the account.
  if (!CoinAccountsManager::Instance->Spend(price)) return;
  Tint(focus, colorEquipped);
  currentSkin = focus;
  SetLockedText("Skin Equipped");
  UnlockGlider();
}

// Sets only the unlocked flag; equipping is left to BuyBtnPressed. An entry that is already
// unlocked returns early, so the unlock event is raised once per change of the flag.
void SkinsManager::UnlockGlider() {
  if (!gliders || focus < 0 || static_cast<std::size_t>(focus) >= gliders->size()) return;
  Glider& entry = (*gliders)[static_cast<std::size_t>(focus)];
  if (entry.isUnlocked) return;
  entry.isUnlocked = true;
  LogUnlockGliderEvent(EnumValueName(entry.shipType));
}

void SkinsManager::SaveGame() {
  if (gliders && currentSkin >= 0 && static_cast<std::size_t>(currentSkin) < gliders->size()) {
    WriteSaveFile(engine::Engine::Current()->Data(), GliderCatalogue::ToStored(currentSkin, *gliders));
  }
  // Without this key, Start here and in ShipSelectManager would not read the save file at all.
  engine::Prefs::SetInt(PrefKeys::SkinsManager, PrefKeys::MarkerValue);
}

void SkinsManager::Load() {
  const auto loaded = LoadSaveFile<Skins>(engine::Engine::Current()->Data());
  // With no record, currentSkin keeps the value from the preference and the catalogue keeps its
  // present flags.
  if (!loaded.record) return;
  currentSkin = loaded.record->currentSkin;
  if (gliders) GliderCatalogue::ApplyStored(*loaded.record, *gliders);
}

void SkinsManager::LoadLevel() {
  const auto loaded = LoadSaveFile<LevelData>(engine::Engine::Current()->Data());
  if (loaded.record) currentLevel = loaded.record->currentLevel;
}

// Reports the screen's state as JSON. A missing widget appears as null, which tells it apart from
// an empty label; the framed and badge entries are plain booleans and read false in that case.
void SkinsManager::Describe(nlohmann::json& out) const {
  nlohmann::json pictures = nlohmann::json::array();
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const engine::Image* p = skins[i].Get();
    const engine::Text* label = i < gliderCostStatusList.size() ? gliderCostStatusList[i].Get() : nullptr;
    const engine::Image* badge = i < gliderCostStatusImg.size() ? gliderCostStatusImg[i].Get() : nullptr;
    pictures.push_back({{"color", p ? ColorJson(p->color) : nlohmann::json(nullptr)},
                        {"framed", p != nullptr && !p->sprite.empty()},
                        {"label", label ? nlohmann::json(label->text) : nlohmann::json(nullptr)},
                        {"badgeVisible", badge != nullptr && badge->GetGameObject().ActiveInHierarchy()}});
  }
  const BuyBtn* button = buyBtn.Get();
  const engine::Image* buttonPicture = button ? button->GetGameObject().GetComponent<engine::Image>() : nullptr;
  out = {
      {"focus", focus},
      {"currentSkin", currentSkin},
      {"currentLevel", currentLevel},
      {"highestDistance", highestDistance},
      {"lockedText", lockedText ? nlohmann::json(lockedText->text) : nlohmann::json(nullptr)},
      {"buyBtnText", buyBtnText ? nlohmann::json(buyBtnText->text) : nlohmann::json(nullptr)},
      {"buyBtnAcceptsPresses", buttonPicture ? nlohmann::json(buttonPicture->raycastTarget) : nlohmann::json(nullptr)},
      {"buyBtnLook", buttonPicture ? ColorJson(buttonPicture->color) : nlohmann::json(nullptr)},
      {"colorEquipped", ColorJson(colorEquipped)},
      {"colorUnselected", ColorJson(colorUnselected)},
      {"pictures", pictures}};
}

}  // namespace game
