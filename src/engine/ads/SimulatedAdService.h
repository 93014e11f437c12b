#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdService.h"

namespace engine {

// A stand-in for the advertising service, used in test mode and in every headless run. Its
// behaviour, in unscaled seconds from the request:
//
//   initialise   reports complete after 0.1 s
//   load         reports loaded after 0.5 s; a load of a placement already loaded reports again
//   show         with the placement loaded: the advertisement covers the screen from the request on;
//                show started is reported at the start of the next frame, where its countdown of 5 s
//                begins; when that has run out the service reports completed. While it shows it
//                takes every pointer press: a press on its close control takes it down at once and
//                reports skipped, a press anywhere else reports a click. A show uses up the loaded
//                advertisement of its placement.
//                Without a loaded advertisement, or while another one shows: show failed.
//
// Modes change one step each, for tests: `skip` (the viewer closes every advertisement after 1 s),
// `unknown` (the countdown ends with the state unknown), `fail-init` (initialisation fails, and so
// does every load after it), `fail-load` (every load fails), `fail-show` (every show fails).
class SimulatedAdService : public AdService {
 public:
  enum class Mode { Ok, Skip, Unknown, FailInit, FailLoad, FailShow };

  static constexpr double kInitSeconds = 0.1;
  static constexpr double kLoadSeconds = 0.5;
  static constexpr float kShowSeconds = 5;
  static constexpr float kViewerClosesAfter = 1;  // mode `skip`

  explicit SimulatedAdService(Mode mode = Mode::Ok);

  // "ok", "skip", "unknown", "fail-init", "fail-load", "fail-show"; nothing for any other word.
  static std::optional<Mode> ParseMode(std::string_view word);
  static std::string_view ModeName(Mode mode);
  Mode GetMode() const { return mode_; }

  void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
  void Load(const std::string& placementId, AdsLoadListener* listener) override;
  void Show(const std::string& placementId, AdsShowListener* listener) override;
  void Forget(const void* listenerObject) override;

  void BeginFrame(double unscaledTime) override;
  bool CapturesPointer() const override { return overlay_.showing; }
  void OnPointerDown(Vector2 screenPoint) override;
  const AdOverlay& Overlay() const override { return overlay_; }

  // How many requests are kept; older ones are dropped first, so that a long session (a soak of a
  // thousand runs asks for a few loads and shows in each) does not grow without end.
  static constexpr std::size_t kMaxKeptRequests = 256;

  // The most recent requests in order ("initialize <gameId> test", "load <id>", "show <id>"), for
  // the dump and the tests.
  const std::vector<std::string>& Requests() const { return requests_; }
  // Every request made since the service began, the dropped ones too.
  std::uint64_t RequestsMade() const { return requestsMade_; }

 private:
  struct Owed {
    double due = 0;
    std::uint64_t order = 0;
    const void* owner = nullptr;
    std::function<void()> deliver;
  };

  void Schedule(double delay, const void* owner, std::function<void()> deliver);
  void Record(std::string request);
  void EndShow(AdsShowCompletionState state);

  Mode mode_;
  double now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::vector<Owed> owed_;
  bool initialised_ = false;
  bool initFailed_ = false;
  std::set<std::string, std::less<>> loaded_;
  AdOverlay overlay_;
  AdsShowListener* showListener_ = nullptr;
  double showEnds_ = 0;
  std::uint64_t showSerial_ = 0;
  std::vector<std::string> requests_;
  std::uint64_t requestsMade_ = 0;
};

}  // namespace engine
