/*
 * Edits the engine's sound levels and mirrors them on the page. Each button reads the current
 * levels, changes one field and writes the whole set back, which preserves the others, then calls
 * Show. Show also runs every frame, which is how a change made elsewhere reaches the page.
 */
#include "game/presentation/SoundPage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/Sound.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/Widget.h"

namespace game {
namespace {

// Rounds instead of truncating, so a float just under 0.7 still reads 70%.
std::string Percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%"; }

}  // namespace

void SoundPage::Configure(engine::ComponentConfig& config) {
  config.Field("musicValue", musicValue);
  config.Field("musicBar", musicBar);
  config.Field("effectsValue", effectsValue);
  config.Field("effectsBar", effectsBar);
  config.Field("muteLabel", muteLabel);
}

float SoundPage::Stepped(float volume, int steps) {
  // A NaN would pass through the clamp below, so a non-finite volume counts as full.
  if (!std::isfinite(volume)) volume = 1;
  // Snaps before stepping: 0.34 becomes 3 tenths, so one step up gives 0.4 and one down 0.2.
  const float tenths = std::round(volume / kStep) + static_cast<float>(steps);
  return std::clamp(tenths * kStep, 0.0f, 1.0f);
}

void SoundPage::StepMusic(int steps) {
  engine::SoundLevels levels = engine::Sound::Levels();
  levels.music = Stepped(levels.music, steps);
  engine::Sound::SetLevels(levels);
  Show();
}

void SoundPage::StepEffects(int steps) {
  engine::SoundLevels levels = engine::Sound::Levels();
  levels.effects = Stepped(levels.effects, steps);
  engine::Sound::SetLevels(levels);
  Show();
}

void SoundPage::ToggleMute() {
  engine::SoundLevels levels = engine::Sound::Levels();
  levels.mute = !levels.mute;
  engine::Sound::SetLevels(levels);
  Show();
}

void SoundPage::Show() {
  const engine::SoundLevels levels = engine::Sound::Levels();
  // OnEnable empties shown_, which equals no levels, so the next call fills in every widget.
  if (shown_ == levels) return;
  shown_ = levels;
  if (engine::Text* t = musicValue.Get()) t->text = Percent(levels.music);
  if (engine::Slider* s = musicBar.Get()) s->SetValue(levels.music);
  if (engine::Text* t = effectsValue.Get()) t->text = Percent(levels.effects);
  if (engine::Slider* s = effectsBar.Get()) s->SetValue(levels.effects);
  if (engine::Text* t = muteLabel.Get()) t->text = levels.mute ? "Unmute" : "Mute";
}

}  // namespace game
