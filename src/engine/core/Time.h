#pragma once

#include <cstdint>

namespace engine {

// The clocks of one engine. Scaled time stands still at time scale 0; the unscaled clock does not.
struct Clock {
  double gameTime = 0;          // scaled seconds since the engine started
  double unscaledTime = 0;
  double fixedTime = 0;         // scaled seconds of physics steps run
  float deltaTime = 0;          // scaled length of the current frame
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  bool inFixedStep = false;
  std::uint64_t frameCount = 0;
  float fixedAccumulator = 0;
};

// Read access to the installed clocks (the current engine's: the runtime installs them), and the
// global time scale. Inside a physics step DeltaTime() is the physics step's length. With none
// installed the clocks stand at 0.
class Time {
 public:
  // The clocks the facade reads from now on (nullptr: none); returns the ones before, or nullptr.
  static Clock* Install(Clock* clock);
  // The readers are inline: a frame's components ask for the time some hundred times.
  static float DeltaTime() { return installed_->inFixedStep ? installed_->fixedDeltaTime : installed_->deltaTime; }
  static float UnscaledDeltaTime() { return installed_->unscaledDeltaTime; }
  static float FixedDeltaTime() { return installed_->fixedDeltaTime; }
  static double GameTime() { return installed_->gameTime; }
  static double UnscaledTime() { return installed_->unscaledTime; }
  static float TimeScale() { return installed_->timeScale; }
  // The time scale survives screen loads. Negative values are taken as 0.
  static void SetTimeScale(float scale);
  static std::uint64_t FrameCount() { return installed_->frameCount; }

  // Summed frame times round, so a length of time counts as passed once the elapsed time is within
  // this of it: 0.05 s at 60 frames per second is three frames, not four.
  static constexpr double kRounding = 1e-4;
  // Whether `elapsed` seconds have reached a wait of `length` seconds, within rounding.
  static constexpr bool HasElapsed(double elapsed, double length) { return elapsed >= length - kRounding; }

 private:
  // Outside any engine time stands still at frame 0.
  static inline Clock standing_{};
  static inline Clock* installed_ = &standing_;
};

}  // namespace engine
