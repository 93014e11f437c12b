#pragma once

#include "engine/device/VibrationDevice.h"

namespace engine {

// The phone's motor through the page's Vibration API; nothing where the browser has none.
class WebVibration : public VibrationDevice {
 public:
  // The length of a vibration that names none.
  static constexpr std::int64_t kDefaultMilliseconds = 200;
  // How long a repeating pattern is spelled out for (the API cannot repeat by itself).
  static constexpr std::int64_t kLongestPatternMilliseconds = 30'000;

  void Vibrate() override;
  void Vibrate(std::int64_t milliseconds) override;
  void Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) override;
  void Cancel() override;
};

}  // namespace engine
