/*
 * Checks where widgets lie on screens of different sizes and which object hears a press, a release
 * or the back key. The rectangle tests compare computed edges, while the pointer tests feed events
 * through a test engine, one event per frame, and read the counts kept by a Probe on each object.
 * One of them puts a simulated advertisement in front of the game to show that input is withheld
 * and then given back. The last test covers links, whose opener and history are static state that
 * it has to clean up itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ads/SimulatedAdService.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/links/Links.h"
#include "engine/ui/Widget.h"
#include "support/TestEngine.h"

namespace {

using Kind = engine::InputEvent::Kind;

// An edge moves by its anchor times the growth of the screen. With x anchored at 0.5, x becomes 20
// + 0.5 * 360 = 200 and the width stays 100. With anchors 0 and 1, the left edge stays at 20 and
// the right one moves by 360, so the width becomes 460.
TEST(WidgetRectTest, EdgesFollowTheirAnchorsOnAnotherScreen) {
  struct Case {
    engine::Vector2 anchorMin, anchorMax;
    engine::WidgetRect expected;  // of a 100 x 50 widget at (20, 30) on a 1080 x 1480 screen
  };
  // The screen is 360 wider and 200 taller than the reference.
  const Case cases[] = {
      {{0, 0}, {0, 0}, {20, 30, 100, 50}},
      {{1, 1}, {1, 1}, {380, 230, 100, 50}},
      {{0.5f, 0}, {0.5f, 0}, {200, 30, 100, 50}},
      {{0, 0}, {1, 1}, {20, 30, 460, 250}},
      {{0, 1}, {1, 1}, {20, 230, 460, 50}},
  };
  for (const Case& c : cases) {
    engine::Widget w;
    w.x = 20, w.y = 30, w.width = 100, w.height = 50;
    w.anchorMin = c.anchorMin;
    w.anchorMax = c.anchorMax;
    const engine::WidgetRect r = w.RectOn({1080, 1480});
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
    const engine::WidgetRect same = w.RectOn(engine::Widget::kReferenceScreen);
    EXPECT_FLOAT_EQ(same.x, 20);
    EXPECT_FLOAT_EQ(same.width, 100) << "on the reference screen the rectangle is as laid out";
  }
  // The screen is 620 narrower than the reference, and with anchors 0 and 1 all of that comes off
  // the width, which stops at zero instead of going negative.
  engine::Widget shrunk;
  shrunk.anchorMin = {0, 0};
  shrunk.anchorMax = {1, 0};
  EXPECT_EQ(shrunk.RectOn({100, 1280}).width, 0) << "a rectangle never turns inside out";
}

// Counts the presses and releases its object receives.
class Probe : public engine::Component {
  UPDRAFT_COMPONENT(Probe)
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { ++downs; }
  void OnPointerUp() override { ++ups; }
  int downs = 0, ups = 0;
};

class WidgetPointerTest : public ::testing::Test {
 protected:
  // Creation order matters to the callers: where widgets overlap, the one made later lies on top.
  // Each widget is 200 by 200 and carries a Probe, even when its image takes no pointer input, so
  // that a wrongly delivered press would be counted.
  engine::GameObject* Make(const char* name, float x, float y, bool receives, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine_.World().CreateObject(name, parent);
    auto* image = o->AddComponent<engine::Image>();
    image->x = x, image->y = y, image->width = 200, image->height = 200;
    image->raycastTarget = receives;
    o->AddComponent<Probe>();
    return o;
  }
  static Probe& P(engine::GameObject* o) { return *o->GetComponent<Probe>(); }
  void Down(engine::Vector2 at) { engine_.Frames(1, 1.0f / 60, {{Kind::PointerDown, at}}); }
  void Up(engine::Vector2 at) { engine_.Frames(1, 1.0f / 60, {{Kind::PointerUp, at}}); }

  testing_support::TestEngine engine_;
};

TEST_F(WidgetPointerTest, ThePressGoesToTheTopmostWidgetThatReceivesPointerInput) {
  engine::GameObject* below = Make("Below", 0, 0, true);
  engine::GameObject* above = Make("Above", 50, 50, true);
  engine::GameObject* glass = Make("Glass", 0, 0, false);  // drawn last, takes no pointer input
  engine::GameObject* hidden = Make("Hidden", 0, 0, true);
  hidden->SetActive(false);
  // The point lies inside all four widgets. Glass and Hidden were made last but are passed over,
  // one for its image setting and one for being inactive, which leaves Above.
  Down({100, 100});
  Up({100, 100});
  EXPECT_EQ(P(above).downs, 1);
  EXPECT_EQ(P(below).downs, 0);
  EXPECT_EQ(P(glass).downs, 0);
  EXPECT_EQ(P(hidden).downs, 0);
  // Above starts at 50, so (20, 20) misses it and falls to Below.
  Down({20, 20});
  EXPECT_EQ(P(below).downs, 1) << "outside the upper widget the lower one takes it";
}

TEST_F(WidgetPointerTest, TheReleaseGoesToThePressedWidgetWhereverThePointerIsAndEvenWhenHidden) {
  engine::GameObject* a = Make("A", 0, 0, true);
  engine::GameObject* b = Make("B", 300, 300, true);
  Down({100, 100});
  // This point is inside B, so a release sent to whatever lies under the pointer would reach the
  // wrong widget.
  Up({400, 400});
  EXPECT_EQ(P(a).ups, 1);
  EXPECT_EQ(P(b).ups, 0);
  Down({100, 100});
  // Hidden between press and release; the target was fixed by the press and is not looked up
  // again.
  a->SetActive(false);
  Up({100, 100});
  EXPECT_EQ(P(a).ups, 2) << "a button hidden while held still hears its release";
}

TEST_F(WidgetPointerTest, AnAdvertisementOnScreenTakesEveryPressAndTheBackKeyFromTheGame) {
  engine::GameObject* a = Make("A", 0, 0, true);
  auto service = std::make_unique<engine::SimulatedAdService>();
  // Ownership moves to the engine below, so this plain pointer is kept to go on driving the
  // service.
  engine::SimulatedAdService* ads = service.get();
  engine_->SetAdService(std::move(service));
  ads->Initialize("1", true, nullptr);
  ads->Load("rewardedVideo", nullptr);
  // Loading takes simulated time, so frames must pass before Show has an advertisement to put on
  // screen.
  engine_.Frames(40);
  ads->Show("rewardedVideo", nullptr);
  engine_.Frames(1);
  Down({100, 100});
  EXPECT_EQ(P(a).downs, 0);
  EXPECT_FALSE(engine::Input::PointerWentDown());
  EXPECT_FALSE(engine::Input::PointerHeld());
  Up({100, 100});
  engine_.Frames(1, 1.0f / 60, {{Kind::Back, {}}});
  EXPECT_FALSE(engine::Input::BackPressed()) << "the game behind the advertisement never sees the back key";
  const engine::AdOverlay& o = ads->Overlay();
  // One unit inside the corner of the overlay's rectangle, which is enough to hit the close
  // control. The press alone ends the advertisement, before any release.
  Down({o.x + 1, o.y + 1});
  EXPECT_FALSE(ads->CapturesPointer()) << "the close control ended it";
  // Ends the press that closed the advertisement, so the next Down is a fresh one for the game.
  Up({o.x + 1, o.y + 1});
  Down({100, 100});
  EXPECT_EQ(P(a).downs, 1) << "afterwards the game has the pointer again";
  engine_.Frames(1, 1.0f / 60, {{Kind::Back, {}}});
  EXPECT_TRUE(engine::Input::BackPressed()) << "and the back key";
}

TEST(WidgetRectTest, OnALargerScreenAnAnchoredWidgetIsHitWhereItIsDrawn) {
  engine::EngineSettings settings;
  settings.screenSize = {1080, 1480};
  testing_support::TestEngine e({}, settings);
  engine::GameObject* o = e.World().CreateObject("Corner");
  auto* image = o->AddComponent<engine::Image>();
  // Anchored to the far corner, the widget moves by the full 360 and 200, from (600, 1180) to
  // (960, 1380). The first press at (650, 1230) is its centre before the move, and the second at
  // (1000, 1420) lies inside it afterwards.
  image->x = 600, image->y = 1180, image->width = 100, image->height = 100;
  image->anchorMin = image->anchorMax = {1, 1};
  auto* probe = o->AddComponent<Probe>();
  e.Frames(1, 1.0f / 60, {{Kind::PointerDown, {650, 1230}}});
  EXPECT_EQ(probe->downs, 0) << "where it would be on the reference screen";
  e.Frames(1, 1.0f / 60, {{Kind::PointerUp, {650, 1230}}});
  e.Frames(1, 1.0f / 60, {{Kind::PointerDown, {1000, 1420}}});
  EXPECT_EQ(probe->downs, 1);
  const engine::WidgetRect r = image->Rect();
  EXPECT_FLOAT_EQ(r.x, 960);
  EXPECT_FLOAT_EQ(r.y, 1380);
}

TEST(LinksTest, HeadlessLinksAreRememberedAndOpenedOnlyThroughTheOpener) {
  engine::Links::ClearOpened();
  // No opener is set yet, so this link only enters the history and must not show up in the
  // opener's list.
  engine::Links::Open("market://details?id=x");
  std::vector<std::string> opened;
  engine::Links::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  engine::Links::Open("https://example.org/privacy");
  // The opener holds a reference to the local list, so it has to be removed before the test
  // returns.
  engine::Links::SetOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy"}));
  EXPECT_EQ(engine::Links::Opened(), (std::vector<std::string>{"market://details?id=x", "https://example.org/privacy"}));
  engine::Links::ClearOpened();
}

}  // namespace
