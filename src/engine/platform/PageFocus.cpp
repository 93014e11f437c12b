/*
 * Reduces what window and page report to changes in one remembered focus state, carried over from
 * call to call.
 */
#include "engine/platform/PageFocus.h"

namespace engine {

void PageFocus::Merge(int backPresses, bool pageShown, PlatformEvents& out) {
  for (int i = 0; i < backPresses; ++i) out.input.push_back({InputEvent::Kind::Back, {}});
  // Unchanged keeps the earlier answer, since events carry changes, not the state.
  if (out.focus != PlatformEvents::Focus::Unchanged) windowFocused_ = out.focus == PlatformEvents::Focus::Gained;
  // The window's own word that it was hidden counts as well as the page's.
  if (out.visibility == PlatformEvents::Visibility::Hidden) pageShown = false;
  out.visibility = PlatformEvents::Visibility::Unchanged;
  if (pageShown != pageShown_) {
    pageShown_ = pageShown;
    out.visibility = pageShown ? PlatformEvents::Visibility::Shown : PlatformEvents::Visibility::Hidden;
  }
  const bool focused = windowFocused_ && pageShown_;
  // If the window loses focus first and the page hides later, Lost goes out once: told_ is already
  // false.
  out.focus = focused == told_ ? PlatformEvents::Focus::Unchanged
                               : focused ? PlatformEvents::Focus::Gained : PlatformEvents::Focus::Lost;
  told_ = focused;
}

}  // namespace engine
