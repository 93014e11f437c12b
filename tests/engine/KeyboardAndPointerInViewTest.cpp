/*
 * Checks two stages that rewrite a frame's input events in place. PointerInView clamps or drops
 * pointer events outside the screen, and KeyboardPointer turns held keys into the events of a
 * touch. Both remember a press from one call to the next, so the frames of a test form a sequence
 * and cannot be reordered. Describe turns the resulting events into short text, so that an
 * expectation shows kind, position and order at once.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyboardPointer.h"
#include "engine/input/PointerInView.h"

namespace {

using Kind = engine::InputEvent::Kind;
constexpr engine::Vector2 kScreen{720, 1280};

engine::InputEvent Ev(Kind kind, float x = 0, float y = 0) { return {kind, {x, y}}; }

// "down 10,20" style, for readable expectations.
std::vector<std::string> Describe(const std::vector<engine::InputEvent>& events) {
  std::vector<std::string> out;
  for (const engine::InputEvent& e : events) {
    const char* name = e.kind == Kind::PointerDown ? "down" : e.kind == Kind::PointerMove ? "move"
                       : e.kind == Kind::PointerUp ? "up" : "back";
    // The cast drops the fraction, so expectations are in whole units.
    out.push_back(std::string(name) + " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                  std::to_string(static_cast<int>(e.position.y)));
  }
  return out;
}

struct HeldClampCase {
  const char* edge;
  engine::Vector2 dragTo;
  engine::Vector2 seen;
};

TEST(PointerInView, AHeldPointerDraggedPastAnEdgeStaysOnThatEdge) {
  const HeldClampCase cases[] = {
      {"left bar", {-150, 600}, {0, 600}},        {"right bar", {900, 600}, {720, 600}},
      {"top bar", {300, -80}, {300, 0}},          {"bottom bar", {300, 1500}, {300, 1280}},
      {"corner", {-10, 1300}, {0, 1280}},         {"inside", {719, 1}, {719, 1}},
  };
  for (const HeldClampCase& c : cases) {
    engine::PointerInView view;
    // The press in the middle comes first because the clamping under test is that of a held
    // pointer; a press outside would be dropped instead.
    std::vector<engine::InputEvent> frame = {Ev(Kind::PointerDown, 360, 640), Ev(Kind::PointerMove, c.dragTo.x, c.dragTo.y)};
    view.Filter(frame, kScreen);
    ASSERT_EQ(frame.size(), 2u) << c.edge;
    EXPECT_FLOAT_EQ(frame[1].position.x, c.seen.x) << c.edge;
    EXPECT_FLOAT_EQ(frame[1].position.y, c.seen.y) << c.edge;
    // The release comes in a call of its own, so the view has to remember that the press was
    // accepted.
    std::vector<engine::InputEvent> release = {Ev(Kind::PointerUp, c.dragTo.x, c.dragTo.y)};
    view.Filter(release, kScreen);
    ASSERT_EQ(release.size(), 1u) << c.edge;
    EXPECT_FLOAT_EQ(release[0].position.x, c.seen.x) << c.edge << ": the release too";
    EXPECT_FLOAT_EQ(release[0].position.y, c.seen.y) << c.edge << ": the release too";
  }
}

TEST(PointerInView, APressInABarReachesNothingUntilItIsLetGo) {
  engine::PointerInView view;
  // The press at x = -5 is refused, and the move is dropped with it although (100, 600) is inside.
  // The back key is not a pointer event and passes.
  std::vector<engine::InputEvent> frame = {Ev(Kind::PointerDown, -5, 600), Ev(Kind::PointerMove, 100, 600),
                                           Ev(Kind::Back)};
  view.Filter(frame, kScreen);
  EXPECT_EQ(Describe(frame), (std::vector<std::string>{"back 0,0"})) << "dragged into the view, it is still nothing";
  // The release ends the refused touch and is dropped as well. The move after it is clamped from
  // 800 to 720, and the press at (0, 1280) counts because both edges belong to the screen.
  frame = {Ev(Kind::PointerUp, 100, 600), Ev(Kind::PointerMove, 800, 10), Ev(Kind::PointerDown, 0, 1280)};
  view.Filter(frame, kScreen);
  EXPECT_EQ(Describe(frame), (std::vector<std::string>{"move 720,10", "down 0,1280"}))
      << "after its release the pointer is the game's again; the screen's own edge is inside";
}

struct KeyboardFixture : ::testing::Test {
  // One frame of keyboard play with the craft at (300, 900) unless told otherwise.
  std::vector<std::string> Step(engine::PointerKeys keys, std::vector<engine::InputEvent> events = {},
                                std::optional<engine::Vector2> anchor = engine::Vector2{300, 900},
                                bool textField = false, float seconds = 0.1f) {
    // The events are a copy owned by this call; the pointer edits them, so what is described is
    // the mouse's and the keys' events merged.
    pointer.Step(keys, anchor, textField, seconds, kScreen, events);
    return Describe(events);
  }
  engine::KeyboardPointer pointer;
  using Events = std::vector<std::string>;
};

TEST_F(KeyboardFixture, HoldPressesAtTheCraftSlideMovesItAndLettingGoReleasesWhereItWas) {
  EXPECT_EQ(Step({true, 0}), (Events{"down 300,900"}));
  EXPECT_EQ(Step({true, 0}, {}, engine::Vector2{100, 100}), (Events{}))
      << "a held touch stays where it is while the craft moves under it";
  // The speed is thus 900 units a second: 300 + 900 * 0.1 = 390.
  EXPECT_EQ(Step({true, 1}), (Events{"move 390,900"})) << "a full slide for 0.1 s is 90 units";
  // Half a slide the other way takes back 45 of the 90 units, which gives 345.
  EXPECT_EQ(Step({true, -0.5f}), (Events{"move 345,900"}));
  EXPECT_EQ(Step({false, 0}), (Events{"up 345,900"}));
  EXPECT_EQ(Step({false, 1}), (Events{})) << "a slide with nothing held does nothing";
}

TEST_F(KeyboardFixture, ASlideStopsAtTheScreensEdges) {
  struct Case {
    float slide;
    const char* expected;
  };
  const Case cases[] = {{1, "move 720,900"}, {-1, "move 0,900"}};
  for (const Case& c : cases) {
    engine::KeyboardPointer fresh;
    // Starts each case without a touch, as the one from the case before is still held at an edge.
    pointer = fresh;
    Step({true, 0});
    // Two seconds at 900 units a second are 1800 units, more than the width of 720, so either
    // direction reaches its edge. The anchor is empty here: it is needed for the press, not for a
    // slide already under way.
    EXPECT_EQ(Step({true, c.slide}, {}, {}, false, 2.0f), (Events{c.expected}));
    // A move that would not change the position is left out, so a key kept down at the edge adds
    // no events.
    EXPECT_EQ(Step({true, c.slide}), (Events{})) << "at the edge, nothing more moves";
  }
}

TEST_F(KeyboardFixture, OffWithATextFieldFocusedWithoutACraftOrWhileTheMouseHolds) {
  EXPECT_EQ(Step({true, 0}, {}, engine::Vector2{300, 900}, true), (Events{})) << "a text field has the focus";
  EXPECT_EQ(Step({true, 0}, {}, std::nullopt), (Events{})) << "no craft on the screen";
  // The mouse now holds the pointer, and the next step depends on that being remembered.
  EXPECT_EQ(Step({true, 0}, {Ev(Kind::PointerDown, 50, 50)}), (Events{"down 50,50"})) << "the mouse came first";
  // The order within the frame matters: the mouse's release comes before the keys' press, so the
  // game sees one touch at a time.
  EXPECT_EQ(Step({true, 0}, {Ev(Kind::PointerUp, 50, 50)}), (Events{"up 50,50", "down 300,900"}))
      << "still held, the key takes the pointer as soon as the mouse lets go";
  EXPECT_EQ(Step({true, 0}, {}, engine::Vector2{300, 900}, true), (Events{"up 300,900"}))
      << "a text field taking the focus lets go";
}

TEST_F(KeyboardFixture, WhileTheKeysHoldTheMousesPointerEventsAreLeftOutButTheBackKeyIsNot) {
  // Only sets up the held touch at (300, 900); the steps below rely on it.
  Step({true, 0});
  EXPECT_EQ(Step({true, 0}, {Ev(Kind::PointerMove, 10, 10), Ev(Kind::PointerDown, 10, 10), Ev(Kind::Back)}),
            (Events{"back 0,0"}));
  // Letting the mouse's release through would give the game two releases for the single press it
  // has seen.
  EXPECT_EQ(Step({false, 0}, {Ev(Kind::PointerUp, 10, 10)}), (Events{"up 300,900"}))
      << "the swallowed mouse press's release is swallowed too; the keys' own release goes through";
}

}  // namespace
