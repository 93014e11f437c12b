#pragma once

#include <optional>

#include "engine/audio/SoundLevels.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// The Menu's Sound page: music and effects volumes in steps of a tenth, and mute, each a button a
// finger presses. A change is heard at once and kept in the settings file (the engine's sound
// levels); the page shows the levels as they are, whether the page, the M key or the settings file
// set them.
class SoundPage : public engine::Component {
  UPDRAFT_COMPONENT(SoundPage)
 public:
  static constexpr float kStep = 0.1f;

  engine::ComponentRef<engine::Text> musicValue;
  engine::ComponentRef<engine::Slider> musicBar;
  engine::ComponentRef<engine::Text> effectsValue;
  engine::ComponentRef<engine::Slider> effectsBar;
  engine::ComponentRef<engine::Text> muteLabel;

  void MusicDown() { StepMusic(-1); }
  void MusicUp() { StepMusic(1); }
  void EffectsDown() { StepEffects(-1); }
  void EffectsUp() { StepEffects(1); }
  void ToggleMute();

  // `volume` moved `steps` tenths, onto the nearest tenth, within 0 to 1.
  static float Stepped(float volume, int steps);

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void OnEnable() override {
    shown_.reset();
    Show();
  }
  void Update() override { Show(); }

 private:
  void StepMusic(int steps);
  void StepEffects(int steps);
  // The texts and bars follow the levels, rewritten only when the levels change.
  void Show();

  std::optional<engine::SoundLevels> shown_;
};

}  // namespace game
