/*
 * Polls the window's events first, then merges the page's back presses and visibility into them.
 */
#include "engine/platform/web/WebEvents.h"

#include "engine/platform/web/PageGlue.h"

namespace engine {

void WebEvents::Poll(const Display& display, PlatformEvents& out) {
  inner_->Poll(display, out);
  page_.Merge(PageGlue::TakeBackPresses(), PageGlue::PageShown(), out);
}

}  // namespace engine
