/*
 * Turns each request and pointer press into queued callbacks, which BeginFrame runs once the frame
 * clock reaches their due time. Requests never call a listener directly; they change the overlay
 * or the queue and return. Queue entries carry the listener object as owner, or null for the
 * service's own steps, so Forget can drop a listener's callbacks without stopping a show. A show
 * passes from Show, which raises the overlay, through a start step that sets its end time, to
 * EndShow, which runs on countdown, on a close press or on the skip timer.
 */
#include "engine/ads/SimulatedAdService.h"

#include <algorithm>

namespace engine {
namespace {

// The close control sits in the top right corner of the reference screen.
constexpr float kCloseX = 600, kCloseY = 24, kCloseSize = 96;

// The cast gives the address of the complete object, so one object behind several listener
// interfaces has a single identity. Forget compares against this address, so its argument must be
// the complete object's address too, not that of a base part, which can differ.
const void* ObjectOf(const AdsInitializationListener* l) { return dynamic_cast<const void*>(l); }
const void* ObjectOf(const AdsLoadListener* l) { return dynamic_cast<const void*>(l); }
const void* ObjectOf(const AdsShowListener* l) { return dynamic_cast<const void*>(l); }

}  // namespace

SimulatedAdService::SimulatedAdService(Mode mode) : mode_(mode) {
  overlay_.x = kCloseX;
  overlay_.y = kCloseY;
  overlay_.width = kCloseSize;
  overlay_.height = kCloseSize;
}

// Compares against ModeName, so the two cannot disagree on a spelling, but a new mode must also
// join this list or its word is refused.
std::optional<SimulatedAdService::Mode> SimulatedAdService::ParseMode(std::string_view word) {
  for (Mode m : {Mode::Ok, Mode::Skip, Mode::Unknown, Mode::FailInit, Mode::FailLoad, Mode::FailShow})
    if (ModeName(m) == word) return m;
  return std::nullopt;
}

std::string_view SimulatedAdService::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Ok: return "ok";
    case Mode::Skip: return "skip";
    case Mode::Unknown: return "unknown";
    case Mode::FailInit: return "fail-init";
    case Mode::FailLoad: return "fail-load";
    case Mode::FailShow: return "fail-show";
  }
  return "ok";
}

// The delay counts from the last BeginFrame, not from the moment of the call: with now_ at 2.0, a
// load falls due at 2.5. A delay of 0 asked for inside a callback is still delivered by the same
// BeginFrame; asked for between frames, it waits for the next one.
void SimulatedAdService::Schedule(double delay, const void* owner, std::function<void()> deliver) {
  // The running number breaks ties, so entries due at the same time keep the order they were asked
  // in.
  owed_.push_back({now_ + delay, nextOrder_++, owner, std::move(deliver)});
}

void SimulatedAdService::Record(std::string request) {
  ++requestsMade_;
  // Requests come a few a run: moving the kept ones down one place costs nothing that matters.
  if (requests_.size() >= kMaxKeptRequests) requests_.erase(requests_.begin());
  requests_.push_back(std::move(request));
}

void SimulatedAdService::Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) {
  Record("initialize " + gameId + (testMode ? " test" : ""));
  const bool fails = mode_ == Mode::FailInit;
  // The state change has no owner, so Forget cannot cancel it. It is queued before the listener's
  // report for the same time, so the listener already finds the service initialised when it is
  // told.
  Schedule(kInitSeconds, nullptr, [this, fails] {
    if (fails) initFailed_ = true;
    else initialised_ = true;
  });
  if (!listener) return;
  if (fails) {
    Schedule(kInitSeconds, ObjectOf(listener), [listener] {
      listener->OnInitializationFailed(AdsInitializationError::InternalError, "the simulated service refuses to start");
    });
    return;
  }
  Schedule(kInitSeconds, ObjectOf(listener), [listener] { listener->OnInitializationComplete(); });
}

void SimulatedAdService::Load(const std::string& placementId, AdsLoadListener* listener) {
  Record("load " + placementId);
  // The outcome is decided at delivery, not at the request, so a load asked for before
  // initialisation ends can still succeed. The whole step belongs to the listener: if Forget drops
  // it, the placement is not marked as loaded either.
  Schedule(kLoadSeconds, listener ? ObjectOf(listener) : nullptr, [this, placementId, listener] {
    // Initialisation (0.1 s) always ends before a load that was asked for with it (0.5 s).
    if (mode_ == Mode::FailInit || initFailed_ || !initialised_) {
      if (listener) listener->OnAdsFailedToLoad(placementId, AdsLoadError::Initialization, "the service is not initialised");
      return;
    }
    if (mode_ == Mode::FailLoad) {
      if (listener) listener->OnAdsFailedToLoad(placementId, AdsLoadError::NoFill, "no advertisement to fill the placement");
      return;
    }
    // Marked before the report, so the listener may call Show from inside it. The set keeps one
    // entry per placement: two loads still allow one show.
    loaded_.insert(placementId);
    if (listener) listener->OnAdsAdLoaded(placementId);
  });
}

void SimulatedAdService::Show(const std::string& placementId, AdsShowListener* listener) {
  Record("show " + placementId);
  const void* owner = listener ? ObjectOf(listener) : nullptr;
  // The helper borrows locals only while Show runs; the queued callback holds copies, because it
  // runs after Show has returned.
  auto fail = [&](AdsShowError error, std::string message) {
    Schedule(0, owner, [placementId, listener, error, message] {
      if (listener) listener->OnAdsShowFailure(placementId, error, message);
    });
  };
  // An advertisement already showing is tested first, and all refusals come before any state
  // changes, so a failed show keeps the loaded advertisement and leaves the current overlay alone.
  if (overlay_.showing) return fail(AdsShowError::AlreadyShowing, "another advertisement is showing");
  if (mode_ == Mode::FailShow) return fail(AdsShowError::VideoPlayerError, "the simulated player cannot play it");
  if (!initialised_) return fail(AdsShowError::NotInitialized, "the service is not initialised");
  if (!loaded_.contains(placementId)) return fail(AdsShowError::NotReady, "nothing is loaded for the placement");
  loaded_.erase(placementId);
  ++showSerial_;
  // The overlay goes up at the start of the next frame, with the show-started report.
  overlay_.showing = true;
  overlay_.placementId = placementId;
  overlay_.secondsLeft = kShowSeconds;
  showListener_ = listener;
  showEnds_ = -1;  // set when the show starts
  // The service's own steps belong to no listener, so a listener that goes away never leaves the
  // overlay up.
  Schedule(0, nullptr, [this, placementId] {
    // The countdown starts from the frame that runs this step, so time between the request and
    // that frame is not taken from the 5 s.
    showEnds_ = now_ + kShowSeconds;
    if (mode_ == Mode::Skip)
      Schedule(kViewerClosesAfter, nullptr, [this, serial = showSerial_] {
        // The timer may outlive its show. If show 1 starts at 10 s and is closed by a press, and
        // show 2 is up at 11 s, the serials 1 and 2 differ and show 2 stays.
        if (overlay_.showing && serial == showSerial_) EndShow(AdsShowCompletionState::Skipped);
      });
    // Reads the member rather than Show's argument, since Forget may have cleared it since the
    // request.
    if (AdsShowListener* l = showListener_)
      Schedule(0, ObjectOf(l), [l, placementId] { l->OnAdsShowStart(placementId); });
  });
}

void SimulatedAdService::Forget(const void* listenerObject) {
  // Null marks the service's own steps; without this return, a null argument would erase them and
  // could leave an overlay that never starts its countdown.
  if (!listenerObject) return;
  std::erase_if(owed_, [&](const Owed& o) { return o.owner == listenerObject; });
  // The show itself goes on to its end, with nobody to report to.
  if (showListener_ && ObjectOf(showListener_) == listenerObject) showListener_ = nullptr;
}

void SimulatedAdService::EndShow(AdsShowCompletionState state) {
  // Copied first, because the state is cleared before the report is queued; the listener can then
  // ask for another show from inside its callback.
  const std::string placementId = overlay_.placementId;
  AdsShowListener* listener = showListener_;
  overlay_.showing = false;
  overlay_.secondsLeft = 0;
  showListener_ = nullptr;
  Schedule(0, listener ? ObjectOf(listener) : nullptr, [placementId, listener, state] {
    if (listener) listener->OnAdsShowComplete(placementId, state);
  });
}

void SimulatedAdService::BeginFrame(double unscaledTime) {
  // Set before anything else, since the countdown and every Schedule call below measure from it.
  now_ = unscaledTime;
  // Runs before the queue, so a completion found here is reported in this same frame. With an end
  // at 15, a frame at 12 leaves 3 s, and one at 15.02 is clamped to 0 and ends the show.
  if (overlay_.showing && showEnds_ >= 0) {
    overlay_.secondsLeft = static_cast<float>(std::max(0.0, showEnds_ - now_));
    if (overlay_.secondsLeft <= 1e-6f)
      EndShow(mode_ == Mode::Unknown ? AdsShowCompletionState::Unknown : AdsShowCompletionState::Completed);
  }
  // Deliver in due order; a callback may ask for more, which is then delivered when it is due.
  for (;;) {
    // Searched afresh on each pass, because a callback may add entries or erase them through
    // Forget, which invalidates iterators.
    auto next = std::min_element(owed_.begin(), owed_.end(), [](const Owed& a, const Owed& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // The small slack keeps rounding in now_ + delay from pushing an entry one frame late.
    if (next == owed_.end() || next->due > now_ + 1e-9) break;
    // Taken out of the queue before it runs: the callback may grow or shrink the vector that held
    // it.
    std::function<void()> deliver = std::move(next->deliver);
    owed_.erase(next);
    deliver();
  }
}

// A press is seen after the frame's BeginFrame; what it causes is reported at the start of the
// next frame, like every other callback.
void SimulatedAdService::OnPointerDown(Vector2 p) {
  // Between the request and the start step showEnds_ is -1, and presses are swallowed without a
  // report.
  if (!overlay_.showing || showEnds_ < 0) return;
  // The edges count as inside: x from 600 to 696, y from 24 to 120.
  const bool onClose = p.x >= overlay_.x && p.x <= overlay_.x + overlay_.width && p.y >= overlay_.y &&
                       p.y <= overlay_.y + overlay_.height;
  if (onClose) {
    EndShow(AdsShowCompletionState::Skipped);
    return;
  }
  // A click leaves the overlay and its countdown as they are, so one show can report several.
  AdsShowListener* listener = showListener_;
  const std::string placementId = overlay_.placementId;
  Schedule(0, listener ? ObjectOf(listener) : nullptr, [placementId, listener] {
    if (listener) listener->OnAdsShowClick(placementId);
  });
}

std::string_view ErrorName(AdsInitializationError e) {
  switch (e) {
    case AdsInitializationError::Unknown: return "Unknown";
    case AdsInitializationError::InternalError: return "InternalError";
    case AdsInitializationError::InvalidArgument: return "InvalidArgument";
    case AdsInitializationError::AdBlockerDetected: return "AdBlockerDetected";
  }
  // Reached only by a value outside the enumerators, as in the functions below.
  return "Unknown";
}

std::string_view ErrorName(AdsLoadError e) {
  switch (e) {
    case AdsLoadError::Unknown: return "Unknown";
    case AdsLoadError::Initialization: return "Initialization";
    case AdsLoadError::NoFill: return "NoFill";
    case AdsLoadError::InternalError: return "InternalError";
    case AdsLoadError::InvalidArgument: return "InvalidArgument";
    case AdsLoadError::Timeout: return "Timeout";
  }
  return "Unknown";
}

std::string_view ErrorName(AdsShowError e) {
  switch (e) {
    case AdsShowError::Unknown: return "Unknown";
    case AdsShowError::NotInitialized: return "NotInitialized";
    case AdsShowError::NotReady: return "NotReady";
    case AdsShowError::VideoPlayerError: return "VideoPlayerError";
    case AdsShowError::InvalidArgument: return "InvalidArgument";
    case AdsShowError::NoConnection: return "NoConnection";
    case AdsShowError::AlreadyShowing: return "AlreadyShowing";
    case AdsShowError::InternalError: return "InternalError";
  }
  return "Unknown";
}

// Unlike the error names, these are in capitals, so code comparing them must match that.
std::string_view StateName(AdsShowCompletionState s) {
  switch (s) {
    case AdsShowCompletionState::Skipped: return "SKIPPED";
    case AdsShowCompletionState::Completed: return "COMPLETED";
    case AdsShowCompletionState::Unknown: return "UNKNOWN";
  }
  return "UNKNOWN";
}

}  // namespace engine
