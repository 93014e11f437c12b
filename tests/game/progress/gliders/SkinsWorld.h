/*
 * Builds the glider screen from bare engine objects and plays it by setting press flags and
 * running frames. The constructor only keeps the catalogue reference; Open creates the objects,
 * wires them to the manager and runs the first frame, so it must come before any tap, press or
 * accessor. The manager works on the caller's own vector, which must outlive the world and keep
 * its size, as the pictures, labels and badges match it by index.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/runtime/Prefs.h"
#include "engine/ui/Widget.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/gliders/BuyBtn.h"
#include "game/progress/gliders/ShipImageSelect.h"
#include "game/progress/gliders/SkinsManager.h"
#include "support/TestEngine.h"

namespace glider_testing {

// The picture name is derived from the model's number, so gliders of different models get
// different names.
inline game::Glider MakeGlider(game::ShipType model, game::ShipImageConditions condition, int n, bool unlocked = false,
                               bool equipped = false) {
  game::Glider g;
  g.gliderImg = "picture-" + std::to_string(static_cast<int>(model));
  g.shipType = model;
  g.shipCondition = condition;
  g.conditionLength = n;
  g.isUnlocked = unlocked;
  g.isEquipped = equipped;
  return g;
}

// The glider screen over a catalogue the test owns: one picture (with the picture's own copy of
// the condition), label and badge per glider, the status line, the buy button and the gold
// account. `Seed` runs before the screen's first frame, to store files and keys.
class SkinsWorld {
 public:
  // Given to each picture in Open, so a test can tell an unmarked picture from one the screen has
  // coloured.
  static constexpr engine::Color kUnselected{0.5f, 0.5f, 0.5f, 1};

  explicit SkinsWorld(std::vector<game::Glider>& catalogue) : catalogue_(catalogue) {}

  template <class Seed>
  void Open(Seed seed) {
    engine::World& w = e.World();
    gold = w.CreateObject("Gold")->AddComponent<game::CoinAccountsManager>();
    // Runs once the gold account exists, so the callback may set its count, but while manager is
    // still null.
    seed(*this);
    engine::GameObject* managerObject = w.CreateObject("Skins");
    manager = managerObject->AddComponent<game::SkinsManager>();
    manager->gliders = &catalogue_;
    // Any non-empty name would do: Open gives the pictures no sprite, and Framed takes a non-empty
    // one as the frame.
    manager->selectedSkin = "frame";
    for (const game::Glider& g : catalogue_) {
      engine::GameObject* picture = w.CreateObject("Picture");
      auto* image = picture->AddComponent<engine::Image>();
      image->color = kUnselected;
      auto* select = picture->AddComponent<game::ShipImageSelect>();
      // Copied rather than shared, so a test can make a picture disagree with its record.
      select->shipCondition = g.shipCondition;
      select->conditionLength = g.conditionLength;
      manager->skins.emplace_back(image);
      manager->gliderCostStatusList.emplace_back(w.CreateObject("Label")->AddComponent<engine::Text>());
      manager->gliderCostStatusImg.emplace_back(w.CreateObject("Badge")->AddComponent<engine::Image>());
    }
    engine::GameObject* button = w.CreateObject("BuyButton");
    buttonImage = button->AddComponent<engine::Image>();
    buyBtn = button->AddComponent<game::BuyBtn>();
    manager->buyBtn = buyBtn;
    manager->buyBtnText = w.CreateObject("BuyText")->AddComponent<engine::Text>();
    manager->lockedText = w.CreateObject("Locked")->AddComponent<engine::Text>();
    e.Frames(1);
  }
  void Open() {
    Open([](SkinsWorld&) {});
  }

  // A tap on picture i: one frame with the finger on it, then released.
  void Select(int i) {
    Select(i, true);
    e.Frames(1);
    Select(i, false);
    e.Frames(1);
  }
  void PressBuy() {
    // Left set on purpose: clearing it is the screen's job, and the tests check that it does.
    buyBtn->isPressed = true;
    e.Frames(1);
  }

  // Indices are not checked here or in the accessors below; i must lie within the catalogue.
  engine::Image& Picture(int i) const { return *manager->skins[static_cast<std::size_t>(i)].Get(); }
  std::string Label(int i) const { return manager->gliderCostStatusList[static_cast<std::size_t>(i)]->text; }
  bool BadgeVisible(int i) const {
    return manager->gliderCostStatusImg[static_cast<std::size_t>(i)]->GetGameObject().ActiveSelf();
  }
  std::string LockedText() const { return manager->lockedText->text; }
  std::string ButtonText() const { return manager->buyBtnText->text; }
  bool Framed(int i) const { return !Picture(i).sprite.empty(); }

  testing_support::TestEngine e;
  // These point at objects in the world of e and stay null until Open.
  game::CoinAccountsManager* gold = nullptr;
  game::SkinsManager* manager = nullptr;
  game::BuyBtn* buyBtn = nullptr;
  engine::Image* buttonImage = nullptr;

 private:
  void Select(int i, bool down) { Picture(i).GetGameObject().GetComponent<game::ShipImageSelect>()->isPressed = down; }
  std::vector<game::Glider>& catalogue_;
};

}  // namespace glider_testing
