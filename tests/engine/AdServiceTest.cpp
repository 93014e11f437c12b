/*
 * Drives the simulated advertisement service on a made-up clock and compares the callbacks it
 * sends with exact expected lists, order included. A test builds a Harness, makes requests on its
 * service and steps frames; the service holds its answers back and hands them to the Recorder from
 * BeginFrame, so a callback can be checked only after a further frame. Pointer capture, in
 * contrast, changes already inside Show or the closing press. Time passes only through Frames, so
 * the delays are pinned to the frame without real waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/SimulatedAdService.h"

namespace {

using engine::AdsShowCompletionState;
using engine::SimulatedAdService;
using Mode = SimulatedAdService::Mode;

// Writes down every callback it receives, as one line each.
class Recorder : public engine::AdsInitializationListener, public engine::AdsLoadListener, public engine::AdsShowListener {
 public:
  // One list serves all three listener interfaces, so a test can check the order between
  // initialisation, load and show callbacks as well as their text.
  std::vector<std::string> calls;

  void OnInitializationComplete() override { calls.push_back("init complete"); }
  // The message is dropped here and in the other failure callbacks, so the tests pin the error's
  // name and not its wording.
  void OnInitializationFailed(engine::AdsInitializationError e, const std::string&) override {
    calls.push_back("init failed " + std::string(engine::ErrorName(e)));
  }
  void OnAdsAdLoaded(const std::string& id) override { calls.push_back("loaded " + id); }
  void OnAdsFailedToLoad(const std::string& id, engine::AdsLoadError e, const std::string&) override {
    calls.push_back("load failed " + id + " " + std::string(engine::ErrorName(e)));
  }
  void OnAdsShowFailure(const std::string& id, engine::AdsShowError e, const std::string&) override {
    calls.push_back("show failed " + id + " " + std::string(engine::ErrorName(e)));
  }
  void OnAdsShowStart(const std::string& id) override { calls.push_back("show start " + id); }
  void OnAdsShowClick(const std::string& id) override { calls.push_back("click " + id); }
  void OnAdsShowComplete(const std::string& id, AdsShowCompletionState s) override {
    calls.push_back("complete " + id + " " + std::string(engine::StateName(s)));
  }
};

// Drives a service frame by frame at 60 frames per second of unscaled time.
struct Harness {
  explicit Harness(Mode mode = Mode::Ok) : service(mode) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted up first, so the first frame is at 1/60 s and not at 0. Dividing a whole count,
      // instead of adding up steps, keeps rounding errors from piling up: frame 30 falls on
      // exactly 0.5 s.
      ++frame;
      service.BeginFrame(frame / 60.0);
    }
  }
  // Initialised and with "rewardedVideo" loaded, with the record cleared.
  void Ready() {
    service.Initialize("1234", true, &recorder);
    service.Load("rewardedVideo", &recorder);
    // A load reports at 0.5 s, which is frame 30, so this leaves one frame to spare. The caller
    // goes on from frame 31 with an empty callback record, but the two requests still count in the
    // service's own record.
    Frames(31);
    recorder.calls.clear();
  }
  SimulatedAdService service;
  Recorder recorder;
  long frame = 0;
};

TEST(SimulatedAdServiceTest, InitialisationAndLoadReportAtTheirPinnedDelays) {
  Harness h;
  h.service.Initialize("1234", true, &h.recorder);
  // Both loads are asked for before initialisation has finished; the service accepts them and
  // reports them after it, in the order of asking.
  h.service.Load("video", &h.recorder);
  h.service.Load("rewardedVideo", &h.recorder);
  h.Frames(5);
  EXPECT_TRUE(h.recorder.calls.empty()) << "0.083 s: nothing yet";
  h.Frames(1);
  EXPECT_EQ(h.recorder.calls, (std::vector<std::string>{"init complete"})) << "0.1 s";
  h.Frames(23);
  EXPECT_EQ(h.recorder.calls.size(), 1u) << "0.483 s: not loaded yet";
  // 5 + 1 + 23 + 1 makes frame 30, so 0.5 s, and both loads report in this one frame.
  h.Frames(1);
  EXPECT_EQ(h.recorder.calls, (std::vector<std::string>{"init complete", "loaded video", "loaded rewardedVideo"}));
  EXPECT_EQ(h.service.Requests(),
            (std::vector<std::string>{"initialize 1234 test", "load video", "load rewardedVideo"}));
}

TEST(SimulatedAdServiceTest, AShowCoversTheScreenForFiveSecondsThenCompletes) {
  Harness h;
  h.Ready();
  h.service.Show("rewardedVideo", &h.recorder);
  EXPECT_TRUE(h.service.CapturesPointer());
  EXPECT_TRUE(h.recorder.calls.empty()) << "callbacks wait for the start of a frame";
  h.Frames(1);
  EXPECT_EQ(h.recorder.calls, (std::vector<std::string>{"show start rewardedVideo"}));
  // The five seconds run from the frame that reported the start, not from the Show call: 120
  // frames later 2 s are gone and 3 are left, and the 300th frame ends the show.
  h.Frames(120);
  EXPECT_NEAR(h.service.Overlay().secondsLeft, 3.0f, 1e-3f);
  h.Frames(179);
  EXPECT_TRUE(h.service.Overlay().showing) << "4.983 s";
  h.Frames(1);
  EXPECT_FALSE(h.service.Overlay().showing);
  EXPECT_FALSE(h.service.CapturesPointer());
  EXPECT_EQ(h.recorder.calls.back(), "complete rewardedVideo COMPLETED");
}

TEST(SimulatedAdServiceTest, PressesOnTheOverlayCloseItOrCountAsClicks) {
  Harness h;
  h.Ready();
  h.service.Show("rewardedVideo", &h.recorder);
  h.Frames(10);
  // A press away from the close control counts as a click and leaves the overlay up.
  h.service.OnPointerDown({100, 600});
  h.Frames(1);
  const engine::AdOverlay& o = h.service.Overlay();
  // The overlay's rectangle is the close control, and its centre is read from the service so that
  // the test does not depend on where it is placed. The capture ends at once, but the SKIPPED
  // callback waits for the next frame.
  h.service.OnPointerDown({o.x + o.width / 2, o.y + o.height / 2});
  EXPECT_FALSE(h.service.CapturesPointer()) << "the close control takes the overlay down at once";
  h.Frames(1);
  EXPECT_EQ(h.recorder.calls, (std::vector<std::string>{"show start rewardedVideo", "click rewardedVideo",
                                                        "complete rewardedVideo SKIPPED"}));
}

TEST(SimulatedAdServiceTest, AShowUsesUpItsAdvertisementAndFailsWithoutOne) {
  Harness h;
  h.Ready();
  // Ready loaded only "rewardedVideo", so there is no "video" to show.
  h.service.Show("video", &h.recorder);
  h.Frames(1);
  EXPECT_EQ(h.recorder.calls, (std::vector<std::string>{"show failed video NotReady"}));
  EXPECT_FALSE(h.service.CapturesPointer());
  h.service.Show("rewardedVideo", &h.recorder);
  // A second show is refused without disturbing the first. Its failure stands in the record ahead
  // of the first one's start, although it was asked for later.
  h.service.Show("rewardedVideo", &h.recorder);
  // One frame delivers the start and 300 more are the five seconds. The advertisement is then used
  // up, so the next show fails.
  h.Frames(301);
  h.service.Show("rewardedVideo", &h.recorder);
  h.Frames(1);
  EXPECT_EQ(h.recorder.calls,
            (std::vector<std::string>{"show failed video NotReady", "show failed rewardedVideo AlreadyShowing",
                                      "show start rewardedVideo", "complete rewardedVideo COMPLETED",
                                      "show failed rewardedVideo NotReady"}));
}

// The whole list is compared, so a mode that sent a callback twice or changed an unrelated step
// would fail too. A failed initialisation carries through to the load and the show.
TEST(SimulatedAdServiceTest, EachModeChangesItsOneStep) {
  struct Case {
    Mode mode;
    std::vector<std::string> calls;  // after initialise, load and a show 0.6 s later, 6 s on
  };
  const Case cases[] = {
      {Mode::Ok, {"init complete", "loaded rewardedVideo", "show start rewardedVideo", "complete rewardedVideo COMPLETED"}},
      {Mode::Skip, {"init complete", "loaded rewardedVideo", "show start rewardedVideo", "complete rewardedVideo SKIPPED"}},
      {Mode::Unknown, {"init complete", "loaded rewardedVideo", "show start rewardedVideo", "complete rewardedVideo UNKNOWN"}},
      {Mode::FailInit, {"init failed InternalError", "load failed rewardedVideo Initialization",
                        "show failed rewardedVideo NotInitialized"}},
      {Mode::FailLoad, {"init complete", "load failed rewardedVideo NoFill", "show failed rewardedVideo NotReady"}},
      {Mode::FailShow, {"init complete", "loaded rewardedVideo", "show failed rewardedVideo VideoPlayerError"}},
  };
  for (const Case& c : cases) {
    Harness h(c.mode);
    h.service.Initialize("1234", false, &h.recorder);
    h.service.Load("rewardedVideo", &h.recorder);
    // 36 frames are 0.6 s, past the 0.5 s load, so a show that fails here does so because of the
    // mode and not because it came too early.
    h.Frames(36);
    h.service.Show("rewardedVideo", &h.recorder);
    h.Frames(360);
    EXPECT_EQ(h.recorder.calls, c.calls) << SimulatedAdService::ModeName(c.mode);
  }
}

TEST(SimulatedAdServiceTest, AForgottenListenerGetsNothingAndTheOverlayStillEnds) {
  Harness h;
  h.Ready();
  h.service.Load("video", &h.recorder);
  h.service.Show("rewardedVideo", &h.recorder);
  // Both requests still have callbacks due at this point. The 400 frames that follow are about 6.7
  // s, longer than the load and the show take, so a late callback would be caught.
  h.service.Forget(&h.recorder);
  h.Frames(400);
  EXPECT_TRUE(h.recorder.calls.empty());
  EXPECT_FALSE(h.service.CapturesPointer());
}

// A long session asks for a load and a show in every run: the record keeps only the latest
// requests, in order, and the service goes on answering.
TEST(SimulatedAdServiceTest, ALongSessionKeepsOnlyItsLatestRequests) {
  Harness h;
  h.Ready();
  // With two requests a run, this makes four times as many as are kept, so the two from Ready have
  // long dropped out.
  const int runs = static_cast<int>(SimulatedAdService::kMaxKeptRequests) * 2;
  for (int run = 0; run < runs; ++run) {
    h.service.Load("video", &h.recorder);
    // The load needs 30 frames; with a shorter wait the show would fail as NotReady.
    h.Frames(31);
    h.service.Show("video", &h.recorder);
    h.Frames(1);
    h.service.OnPointerDown({640, 60});  // the close control
    h.Frames(1);
  }
  EXPECT_EQ(h.recorder.calls.size(), 3u * runs) << "loaded, show start and complete SKIPPED in every run";
  EXPECT_EQ(h.recorder.calls.back(), "complete video SKIPPED");
  EXPECT_EQ(h.service.RequestsMade(), 2u + 2u * runs);
  const std::vector<std::string>& kept = h.service.Requests();
  ASSERT_EQ(kept.size(), SimulatedAdService::kMaxKeptRequests);
  // The last request was a show and the kept count is even, so the oldest kept one is a load. An
  // odd bound would turn this pattern round.
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], i % 2 == 0 ? "load video" : "show video") << i;
}

TEST(SimulatedAdServiceTest, ModesByName) {
  for (const char* word : {"ok", "skip", "unknown", "fail-init", "fail-load", "fail-show"}) {
    const auto mode = SimulatedAdService::ParseMode(word);
    ASSERT_TRUE(mode) << word;
    EXPECT_EQ(SimulatedAdService::ModeName(*mode), word);
  }
  // Words are matched exactly, case included, and an unknown one gives an empty result instead of
  // a default mode.
  EXPECT_FALSE(SimulatedAdService::ParseMode("none"));
  EXPECT_FALSE(SimulatedAdService::ParseMode("OK"));
}

}  // namespace
