/*
 * Checks how PageFocus::Merge rewrites one frame's PlatformEvents from what the window reported,
 * whether the page is shown, and how often the back button was pressed. Merge remembers earlier
 * frames, so the focus tests play several frames on one PageFocus and compare what each one tells.
 * A state that merely goes on is told as Unchanged.
 */
#include <gtest/gtest.h>

#include "engine/platform/PageFocus.h"

namespace {

using Focus = engine::PlatformEvents::Focus;
using Visibility = engine::PlatformEvents::Visibility;

// One frame: what the window reported and what the page says; what the game is told.
struct Step {
  Focus windowFocus;
  Visibility windowVisibility;
  bool pageShown;
  Focus toldFocus;
  Visibility toldVisibility;
};

// Each script starts from a new PageFocus and its steps run in order, since a step's result
// depends on those before it. `e` goes into Merge with the window's words and comes out with the
// game's.
void Play(const char* what, std::initializer_list<Step> steps) {
  engine::PageFocus page;
  int frame = 0;
  for (const Step& s : steps) {
    engine::PlatformEvents e;
    e.focus = s.windowFocus;
    e.visibility = s.windowVisibility;
    page.Merge(0, s.pageShown, e);
    EXPECT_EQ(e.focus, s.toldFocus) << what << ", frame " << frame;
    EXPECT_EQ(e.visibility, s.toldVisibility) << what << ", frame " << frame;
    ++frame;
  }
}

TEST(PageFocusTest, AHiddenPageCountsAsALostFocusUntilItIsShownAndFocusedAgain) {
  const auto U = Focus::Unchanged;
  const auto V = Visibility::Unchanged;
  Play("page hidden, then shown",
       {{U, V, true, U, V}, {U, V, false, Focus::Lost, Visibility::Hidden}, {U, V, false, U, V},
        {U, V, true, Focus::Gained, Visibility::Shown}});
  Play("window focus alone",
       {{Focus::Lost, V, true, Focus::Lost, V}, {Focus::Lost, V, true, U, V}, {Focus::Gained, V, true, Focus::Gained, V}});
  // Lost is told in frame 0. The window's Gained in frame 1 is held back but remembered, so frame
  // 2 tells Gained although the window itself reports nothing then.
  Play("focus back while still hidden tells nothing until shown",
       {{Focus::Lost, V, false, Focus::Lost, Visibility::Hidden}, {Focus::Gained, V, false, U, V},
        {U, V, true, Focus::Gained, Visibility::Shown}});
  Play("shown while the window is unfocused stays unfocused",
       {{U, V, false, Focus::Lost, Visibility::Hidden}, {Focus::Lost, V, true, U, Visibility::Shown},
        {Focus::Gained, V, true, Focus::Gained, V}});
  Play("the window's own hidden word counts, and repeats are dropped",
       {{U, Visibility::Hidden, true, Focus::Lost, Visibility::Hidden}, {U, Visibility::Hidden, false, U, V},
        {U, Visibility::Shown, true, Focus::Gained, Visibility::Shown}});
}

TEST(PageFocusTest, BackButtonPressesComeAsBackKeysAfterTheWindowsInput) {
  engine::PageFocus page;
  engine::PlatformEvents e;
  e.input.push_back({engine::InputEvent::Kind::PointerDown, {1, 2}});
  // Two presses become two Back events added behind the input already there, which makes three.
  page.Merge(2, true, e);
  ASSERT_EQ(e.input.size(), 3u);
  EXPECT_EQ(e.input[0].kind, engine::InputEvent::Kind::PointerDown);
  EXPECT_EQ(e.input[1].kind, engine::InputEvent::Kind::Back);
  EXPECT_EQ(e.input[2].kind, engine::InputEvent::Kind::Back);
}

}  // namespace
