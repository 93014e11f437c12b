/*
 * Waits for a storage notice, then shows one panel and hides it after a time. shownAt_ doubles as
 * the state and is never set back to negative, so one component shows at most one notice.
 */
#include "game/presentation/ProgressNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Widget.h"

namespace game {

void ProgressNotice::Configure(engine::ComponentConfig& config) {
  config.Require("panel", panel);
  config.Field("reasonText", reasonText);
  config.Field("seconds", seconds);
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(seconds > 0)) config.Fail("seconds", "must be positive");
}

void ProgressNotice::Update() {
  engine::GameObject* shown = panel.Get();
  if (!shown) return;
  if (shownAt_ < 0) {
    // Asked only after the panel was found, so a notice is not taken while there is nothing to
    // show it on.
    if (!engine::Storage::TakeNotice()) return;
    if (engine::Text* reason = reasonText.Get()) reason->text = engine::Storage::Problem();
    shown->SetActive(true);
    shownAt_ = engine::Time::UnscaledTime();
    return;
  }
  if (shown->ActiveSelf() && engine::Time::HasElapsed(engine::Time::UnscaledTime() - shownAt_, seconds))
    shown->SetActive(false);
}

}  // namespace game
