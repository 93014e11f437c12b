#include "game/progress/LevelManager.h"

#include <charconv>
#include <string_view>

#include <algorithm>
#include <string>

#include "engine/runtime/StateDump.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Prefs.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"
#include "game/session/Craft.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/save/PrefKeys.h"
#include "game/save/RecordMembers.h"
#include "game/save/SaveFiles.h"
#include "game/session/EventManager.h"
#include "game/session/GameManager.h"

namespace game {
namespace {

// The text a label shows; null without the label.
nlohmann::json TextOf(const engine::ComponentRef<engine::Text>& widget) {
  const engine::Text* t = widget.Get();
  return t ? nlohmann::json(t->text) : nlohmann::json(nullptr);
}

void SetText(const engine::ComponentRef<engine::Text>& widget, std::string text) {
  if (engine::Text* t = widget.Get()) t->text = std::move(text);
}

std::string Metres(std::int32_t value) { return std::to_string(value) + " M"; }

// "<prefix><value> M" written into the widget's own string, whose capacity is reused: the live
// read-outs change many times a run and should not allocate each time.
void SetMetres(const engine::ComponentRef<engine::Text>& widget, std::string_view prefix, std::int32_t value) {
  engine::Text* t = widget.Get();
  if (!t) return;
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  t->text.assign(prefix);
  t->text.append(digits, end);
  t->text.append(" M");
}

// The height is divided by the level length and multiplied by it again in single precision, which
// for a positive length is the height itself up to rounding; then truncated towards zero and never
// below 0 (the craft starts under the bottom of the course). A level of length 0 would divide by
// zero: its distance is 0.
std::int32_t DistanceOf(float height, std::int32_t levelLength) {
  if (levelLength <= 0) return 0;
  const float length = static_cast<float>(levelLength);
  const float scaled = height / length * length;
  return std::max(0, static_cast<std::int32_t>(scaled));
}

}  // namespace

void LevelManager::Configure(engine::ComponentConfig& config) {
  config.Field("levelMeter", levelMeter);
  config.Field("levelText", levelText);
  config.Field("levelFinishLine", levelFinishLine);
  config.Field("DistanceCoveredText", DistanceCoveredText);
  config.Field("DistanceCoveredTextLevelCompletePanel", DistanceCoveredTextLevelCompletePanel);
  config.Field("NewDistanceCoveredTextLevelCompletePanel", NewDistanceCoveredTextLevelCompletePanel);
  config.Field("yourDistanceText", yourDistanceText);
  config.Field("yourFarthestDistanceReachedText", yourFarthestDistanceReachedText);
}

void LevelManager::Awake() {
  if (engine::RegisterSingleton(Instance, *this)) Current.Set(this);
  // A duplicate decides its level too; its object is already on its way out.
  if (engine::Prefs::HasKey(PrefKeys::Levels)) {
    Load();
  } else {
    currentLevel = 1;
  }
}

void LevelManager::Start() {
  playOnce = false;
  levelExpLength = DetermineLevelLength(currentLevel);
  if (engine::Slider* meter = levelMeter.Get()) meter->maxValue = static_cast<float>(levelExpLength);
  SetText(levelText, "Level " + std::to_string(currentLevel));
  if (levelFinishLine) {
    spawnedFinishLine = engine::Instantiate(levelFinishLine, {0, static_cast<float>(levelExpLength), 2});
  }
}

std::int32_t LevelManager::DetermineLevelLength(std::int32_t level) const {
  std::int32_t band = 0;
  if (level >= 0 && level <= 19) {
    band = 50;
  } else if (level >= 20 && level <= 54) {
    band = 100;
  } else if (level >= 55 && level <= 79) {
    band = 150;
  } else if (level >= 80 && level <= 94) {
    band = 200;
  } else if (level >= 95) {
    band = 250;
  }
  return band * levelExpMultiplier;
}

void LevelManager::Update() {
  const GameManager* session = GameManager::Instance.Get();
  if (!session) return;
  if (session->isGameOver) {
    RecordRunOver();
    return;
  }
  const LevelManager* registered = Instance.Get();
  if (!registered || registered->isLevelComplete) return;
  CountDistance();
  // Completion follows the meter, not the distance: without a meter the level cannot complete.
  const engine::Slider* meter = levelMeter.Get();
  if (!meter || static_cast<std::int32_t>(meter->Value()) < levelExpLength) return;
  CompleteLevel();
}

void LevelManager::CountDistance() {
  const Craft* craft = Craft::Current.Get();
  if (!craft || !DistanceCoveredText) return;
  distance = DistanceOf(craft->GetTransform().Position().y, levelExpLength);
  // The texts are rebuilt only when the number changes: a frame that changes nothing allocates nothing.
  if (distance != shownDistance_) {
    SetMetres(DistanceCoveredText, "", distance);
    SetMetres(DistanceCoveredTextLevelCompletePanel, "Distance Covered: ", distance);
    shownDistance_ = distance;
  }
  if (engine::Slider* meter = levelMeter.Get()) meter->SetValue(static_cast<float>(distance));
}

void LevelManager::CompleteLevel() {
  isLevelComplete = true;
  EventManager::OnLevelCompletedM();
  if (Craft::Current) {
    if (distance > engine::Prefs::GetInt(PrefKeys::Distance)) engine::Prefs::SetInt(PrefKeys::Distance, distance);
    SetText(NewDistanceCoveredTextLevelCompletePanel,
            "Farthest Distance Covered: " + Metres(engine::Prefs::GetInt(PrefKeys::Distance)));
  }
  if (CoinAccountsManager::Instance) CoinAccountsManager::Instance->Save();
  if (!playOnce) {
    EventManager::OnLevelFinished.Raise();
    playOnce = true;
  }
  currentLevelExp = 0;
}

// Every frame while the run is over, so the game-over panel always shows the latest best.
void LevelManager::RecordRunOver() {
  if (distance > engine::Prefs::GetInt(PrefKeys::Distance)) engine::Prefs::SetInt(PrefKeys::Distance, distance);
  SetText(yourFarthestDistanceReachedText,
          "Farthest Distance Covered: " + Metres(engine::Prefs::GetInt(PrefKeys::Distance)));
  SetText(yourDistanceText, "Distance Covered: " + Metres(distance));
}

void LevelManager::AdvanceLevel() {
  currentLevel += 1;
  Save();
}

void LevelManager::Save() {
  totalDistance += distance;
  WriteSaveFile(engine::Engine::Current()->Data(),
                WithDefaults<LevelData>(*this, &LevelData::levelExpLength));
  engine::Prefs::SetInt(PrefKeys::Levels, PrefKeys::MarkerValue);
}

void LevelManager::Load() {
  const auto loaded = LoadSaveFile<LevelData>(engine::Engine::Current()->Data());
  if (loaded.record) TakeLoaded<LevelData>(*this, *loaded.record, &LevelData::levelExpLength);
}

void LevelManager::Describe(nlohmann::json& out) const {
  nlohmann::json meter = nullptr;
  if (const engine::Slider* s = levelMeter.Get()) meter = {{"value", s->Value()}, {"maxValue", s->maxValue}};
  nlohmann::json finishLine = nullptr;
  if (const engine::GameObject* f = spawnedFinishLine.Get()) {
    finishLine = {{"position", engine::StateDump::Position(*f)}};
  }
  out = {{"levelExpMultiplier", levelExpMultiplier},
         {"currentLevelExp", currentLevelExp},
         {"distance", distance},
         {"isLevelComplete", isLevelComplete},
         {"playOnce", playOnce},
         {"levelMeter", meter},
         {"levelText", TextOf(levelText)},
         {"DistanceCoveredText", TextOf(DistanceCoveredText)},
         {"DistanceCoveredTextLevelCompletePanel", TextOf(DistanceCoveredTextLevelCompletePanel)},
         {"NewDistanceCoveredTextLevelCompletePanel", TextOf(NewDistanceCoveredTextLevelCompletePanel)},
         {"yourDistanceText", TextOf(yourDistanceText)},
         {"yourFarthestDistanceReachedText", TextOf(yourFarthestDistanceReachedText)},
         {"spawnedFinishLine", finishLine}};
  DescribeMembers<LevelData>(*this, out);
}

}  // namespace game
