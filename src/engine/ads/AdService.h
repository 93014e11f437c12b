#pragma once

// The video-advertising service as the game sees it: three requests (initialise, load a placement,
// show a placement) and eight callbacks on three listeners. Every callback is delivered on the frame
// thread, at the start of a frame, before that frame's physics steps. The engine owns at most one
// service (none: the game runs without advertising) and gives it the frame's unscaled clock and,
// while an advertisement covers the screen, all pointer input.

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class AdsInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdsLoadError { Unknown, Initialization, NoFill, InternalError, InvalidArgument, Timeout };
enum class AdsShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection,
                          AlreadyShowing, InternalError };
enum class AdsShowCompletionState { Skipped, Completed, Unknown };

// The names the log lines use ("NoFill", "NotReady" ...).
std::string_view ErrorName(AdsInitializationError e);
std::string_view ErrorName(AdsLoadError e);
std::string_view ErrorName(AdsShowError e);
std::string_view StateName(AdsShowCompletionState s);

class AdsInitializationListener {
 public:
  virtual ~AdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

class AdsLoadListener {
 public:
  virtual ~AdsLoadListener() = default;
  virtual void OnAdsAdLoaded(const std::string& placementId) = 0;
  virtual void OnAdsFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) = 0;
};

class AdsShowListener {
 public:
  virtual ~AdsShowListener() = default;
  virtual void OnAdsShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) = 0;
  virtual void OnAdsShowStart(const std::string& placementId) = 0;
  virtual void OnAdsShowClick(const std::string& placementId) = 0;
  virtual void OnAdsShowComplete(const std::string& placementId, AdsShowCompletionState state) = 0;
};

// What covers the screen while an advertisement shows, for drawing and for the state dump. The
// close control is a rectangle in screen units of the reference screen.
struct AdOverlay {
  bool showing = false;
  std::string placementId;
  float secondsLeft = 0;  // of the advertisement's countdown, unscaled
  float x = 0, y = 0, width = 0, height = 0;  // the close control
};

class AdService {
 public:
  virtual ~AdService() = default;

  // Requests. Each returns at once; the answer comes through the listener on a later frame.
  virtual void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) = 0;
  virtual void Load(const std::string& placementId, AdsLoadListener* listener) = 0;
  virtual void Show(const std::string& placementId, AdsShowListener* listener) = 0;
  // Drops every callback still owed to the object behind these listener interfaces. A listener
  // calls it before it goes away, so that no callback ever reaches a removed listener.
  virtual void Forget(const void* listenerObject) = 0;

  // Frame side, called by the engine: deliver what is due by `unscaledTime` (start of a frame).
  virtual void BeginFrame(double unscaledTime) = 0;
  // While true every pointer press goes to the service, and neither a press nor the back key
  // reaches the game.
  virtual bool CapturesPointer() const = 0;
  virtual void OnPointerDown(Vector2 screenPoint) = 0;
  virtual const AdOverlay& Overlay() const = 0;
};

// The service of the running engine, or nullptr when the game runs without advertising. The engine
// installs its service while it is the current one, as it does its audio output.
class Ads {
 public:
  static AdService* Service();
  // Makes `service` (or none) the current one and returns the one before.
  static AdService* Install(AdService* service);
};

}  // namespace engine
