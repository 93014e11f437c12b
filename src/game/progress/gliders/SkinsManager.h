#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/progress/gliders/Glider.h"

namespace engine {
class Image;
class Text;
struct Template;
}  // namespace engine

namespace game {

class BuyBtn;

// The glider screen: a row of glider pictures, a status line for the selected one and one button
// that equips, buys or is shown locked. A tap on a picture selects it; a press of the button
// unlocks a glider whose level or distance condition holds, buys a gold glider the player can
// afford, equips the selected glider when it is unlocked, and always rewrites "/skinsManager.dat".
//
// The status line and the button's decision read the picture's condition; the button's label
// reads the catalogue record's. The data keeps the two equal.
class SkinsManager : public engine::Component {
  UPDRAFT_COMPONENT(SkinsManager)
 public:
  static inline engine::InstanceRef<SkinsManager> Instance;

  // Pictures, labels and badges are in catalogue order, one of each per glider; the start-up check
  // refuses data where the lengths differ or there are fewer than two pictures.
  std::vector<engine::ComponentRef<engine::Image>> skins;                // each with a ShipImageSelect
  std::vector<Glider>* gliders = nullptr;                                // the launch's shared catalogue
  std::vector<engine::ComponentRef<engine::Text>> gliderCostStatusList;  // "SOLD" once unlocked
  std::vector<engine::ComponentRef<engine::Image>> gliderCostStatusImg;  // hidden once unlocked
  std::string selectedSkin;  // the frame sprite of the selected or equipped picture
  engine::Color colorEquipped{0, 1, 0, 1};
  engine::Color colorUnselected{};  // the second picture's tint on the first frame
  std::int32_t focus = 0;
  std::int32_t currentSkin = 0;
  std::int32_t currentLevel = 0;
  std::int32_t highestDistance = 0;
  engine::ComponentRef<engine::Text> lockedText;
  engine::ComponentRef<BuyBtn> buyBtn;
  engine::ComponentRef<engine::Text> buyBtnText;
  // The button's look by what a press does: equip, buy, or nothing (locked, already equipped, or
  // too little gold, which a press answers with the short message).
  engine::Color equipLook{0.18f, 0.62f, 0.35f, 1};
  engine::Color buyLook{0.85f, 0.62f, 0.12f, 1};
  engine::Color idleLook{0.35f, 0.37f, 0.45f, 0.6f};
  engine::ObjectRef notEnoughGold;  // switched on again each time a purchase falls short

  // Writes "/skinsManager.dat" when the catalogue has an entry at `currentSkin` (else leaves the
  // file as it is), and in both cases sets the "SkinsManager" marker.
  void SaveGame();
  void Load();
  // `currentLevel` from "/levelData.dat" whatever the "Levels" marker says; 0 without the file.
  void LoadLevel();

  void GliderSelect();
  void BuyBtnPressed();
  void CheckWhetherEquipped();

  void LogUnlockGliderEvent(std::string_view /*modelName*/) {}
  void LogEquipGliderEvent(std::string_view /*modelName*/) {}

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool HasCatalogue() const;
  engine::Image* Picture(std::int32_t i) const;
  void Tint(std::int32_t i, const engine::Color& color) const;
  void Frame(std::int32_t i, bool on) const;
  void ClearPictures() const;
  void ApplyStatus(std::int32_t i, bool inLayout);
  void SetLockedText(std::string text) const;
  void ShowLocked(std::int32_t picture, ShipImageConditions condition, std::int32_t n);
  void UnlockPath();
  void BuyPath(std::int32_t price);
  void UnlockGlider();

  const engine::Template* catalogueTemplate_ = nullptr;
};

}  // namespace game
