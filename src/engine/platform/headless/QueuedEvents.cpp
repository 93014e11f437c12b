/*
 * Gathers everything pushed between two polls into one pending batch, which Poll adds to the
 * caller's events and then clears. Lists are appended in order, flags are or-ed, and focus and
 * visibility are overwritten only by a look that reports a change. A tap's release waits outside
 * the batch, so it arrives one poll after its press.
 */
#include "engine/platform/headless/QueuedEvents.h"

namespace engine {

void QueuedEvents::Push(const PlatformEvents& look) {
  pending_.input.insert(pending_.input.end(), look.input.begin(), look.input.end());
  pending_.typing.insert(pending_.typing.end(), look.typing.begin(), look.typing.end());
  pending_.quit = pending_.quit || look.quit;
  if (look.focus != PlatformEvents::Focus::Unchanged) pending_.focus = look.focus;
  if (look.visibility != PlatformEvents::Visibility::Unchanged) pending_.visibility = look.visibility;
  pending_.redraw = pending_.redraw || look.redraw;
  pending_.toggleFullscreen = pending_.toggleFullscreen || look.toggleFullscreen;
  pending_.screenshot = pending_.screenshot || look.screenshot;
  pending_.toggleMute = pending_.toggleMute || look.toggleMute;
  // Replaced whole, not merged: the latest look alone says which keys are held.
  pending_.keys = look.keys;
  keysGiven_ = true;
}

void QueuedEvents::PushTap(Vector2 at) {
  Push(InputEvent{InputEvent::Kind::PointerDown, at});
  owedRelease_ = InputEvent{InputEvent::Kind::PointerUp, at};
}

// Key state does not count, as it never runs out. An owed release does: after PushTap it takes two
// polls, one for the press and one for the release, before this is true.
bool QueuedEvents::Empty() const {
  return pending_.input.empty() && pending_.typing.empty() && !pending_.quit &&
         pending_.focus == PlatformEvents::Focus::Unchanged &&
         pending_.visibility == PlatformEvents::Visibility::Unchanged && !pending_.redraw &&
         !pending_.toggleFullscreen && !pending_.screenshot && !pending_.toggleMute && !owedRelease_;
}

void QueuedEvents::Poll(const Display&, PlatformEvents& out) {
  out.input.insert(out.input.end(), pending_.input.begin(), pending_.input.end());
  out.typing.insert(out.typing.end(), pending_.typing.begin(), pending_.typing.end());
  out.quit = out.quit || pending_.quit;
  if (pending_.focus != PlatformEvents::Focus::Unchanged) out.focus = pending_.focus;
  if (pending_.visibility != PlatformEvents::Visibility::Unchanged) out.visibility = pending_.visibility;
  out.redraw = out.redraw || pending_.redraw;
  out.toggleFullscreen = out.toggleFullscreen || pending_.toggleFullscreen;
  out.screenshot = out.screenshot || pending_.screenshot;
  out.toggleMute = out.toggleMute || pending_.toggleMute;
  // The keys are a state: once told, they stay as told until told again.
  if (keysGiven_) out.keys = pending_.keys;
  pending_.Clear();
  // Only after the clear, which would otherwise wipe the release along with the press just
  // delivered.
  if (owedRelease_) {
    pending_.input.push_back(*owedRelease_);
    owedRelease_.reset();
  }
}

}  // namespace engine
