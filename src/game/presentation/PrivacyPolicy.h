#pragma once

#include "engine/core/Component.h"

namespace game {

// A button's click opens the privacy-policy page of the build in the platform's browser.
class PrivacyPolicy : public engine::Component {
  UPDRAFT_COMPONENT(PrivacyPolicy)
 public:
  void OpenURL();
};

}  // namespace game
