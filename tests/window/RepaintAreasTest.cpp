/*
 * Checks how RepaintAreas compares one frame's list of items with the previous frame's to find
 * what must be painted again. A frame is Begin, an Add for each item in painting order, then
 * Finish, which returns true for a whole repaint or false with the areas filled in. Since the
 * comparison needs an earlier frame, each case feeds one frame first and judges the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/RepaintAreas.h"

namespace {

using Rect = engine::RepaintAreas::Rect;

struct Item {
  std::uint64_t look;
  Rect bounds;
};

// Bounds are half-open: x0 and y0 are inside, x1 and y1 are not, so kStar holds 19, 19 but not 20,
// 20.
bool Covers(const std::vector<Rect>& areas, int x, int y) {
  for (const Rect& r : areas)
    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
  return false;
}

constexpr Rect kPicture{0, 0, 400, 800};
// The two stars share look 1 and differ only in place. The panel and label overlap from 150, 120
// to 200, 140, so their order matters there.
const Item kStar{1, {10, 10, 20, 20}}, kFarStar{1, {300, 700, 310, 710}}, kPanel{2, {100, 100, 200, 150}},
    kLabel{3, {150, 120, 250, 140}};

struct Case {
  std::string name;
  std::vector<Item> before, after;
  std::vector<std::pair<int, int>> repainted, left;  // pixels inside some area, and outside every one
};

// Two frames' lists: the areas to repaint on the second frame hold every pixel that can differ and
// leave the rest.
TEST(RepaintAreasTest, TheAreasHoldWhatChangedAndLeaveTheRest) {
  // The falling star moves from rows 10-19 to 14-23: row 11 is only in its old place and row 23
  // only in its new one, so both must be repainted.
  const std::vector<Case> cases = {
      {"nothing changed", {kStar, kPanel, kFarStar}, {kStar, kPanel, kFarStar}, {}, {{15, 15}, {150, 125}, {305, 705}}},
      {"a star fell", {kPanel, kStar, kFarStar}, {kPanel, {1, {10, 14, 20, 24}}, kFarStar}, {{15, 11}, {15, 23}},
       {{150, 125}}},
      {"its look changed in place", {kPanel, kStar}, {kPanel, {9, kStar.bounds}}, {{15, 15}}, {{150, 125}}},
      {"a label came", {kPanel}, {kPanel, kLabel}, {{240, 130}}, {{105, 145}}},
      {"a label went", {kPanel, kLabel}, {kPanel}, {{240, 130}}, {{105, 145}}},
      {"two overlapping items swapped", {kStar, kPanel, kLabel}, {kStar, kLabel, kPanel}, {{160, 130}}, {{15, 15}}},
      {"a star partly off the picture", {{1, {395, 5, 405, 15}}}, {{1, {395, 9, 405, 19}}}, {{398, 12}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RepaintAreas repaint;
    std::vector<Rect> areas;
    repaint.Begin();
    for (const Item& i : c.before) repaint.Add(i.look, i.bounds);
    EXPECT_TRUE(repaint.Finish(kPicture, areas)) << "the first frame is painted whole";
    repaint.Begin();
    for (const Item& i : c.after) repaint.Add(i.look, i.bounds);
    ASSERT_FALSE(repaint.Finish(kPicture, areas));
    for (auto [x, y] : c.repainted) EXPECT_TRUE(Covers(areas, x, y)) << x << ", " << y << " is repainted";
    for (auto [x, y] : c.left) EXPECT_FALSE(Covers(areas, x, y)) << x << ", " << y << " is left as it was";
    for (std::size_t a = 0; a < areas.size(); ++a) {
      EXPECT_TRUE(areas[a].x0 >= 0 && areas[a].y0 >= 0 && areas[a].x1 <= kPicture.x1 && areas[a].y1 <= kPicture.y1)
          << "within the picture";
      // Areas that merely share an edge pass, as the bounds are half-open.
      for (std::size_t b = a + 1; b < areas.size(); ++b)
        EXPECT_FALSE(areas[a].x0 < areas[b].x1 && areas[b].x0 < areas[a].x1 && areas[a].y0 < areas[b].y1 &&
                     areas[b].y0 < areas[a].y1)
            << "no pixel is painted twice";
    }
  }
}

// The panel is the same in both frames, so only the chosen event can cause the whole repaint.
TEST(RepaintAreasTest, ThePictureIsRepaintedWholeWhenItWasLostResizedOrMostlyChanged) {
  enum class Then { Forget, Resize, CoverMost, ManyScattered };
  for (Then then : {Then::Forget, Then::Resize, Then::CoverMost, Then::ManyScattered}) {
    SCOPED_TRACE(static_cast<int>(then));
    engine::RepaintAreas repaint;
    std::vector<Rect> areas;
    repaint.Begin();
    repaint.Add(kPanel.look, kPanel.bounds);
    repaint.Finish(kPicture, areas);
    repaint.Begin();
    repaint.Add(kPanel.look, kPanel.bounds);
    Rect picture = kPicture;
    if (then == Then::Forget) repaint.Forget();
    // The panel ends at x 200, still inside the narrower picture, so the size alone differs.
    if (then == Then::Resize) picture.x1 = 300;
    // This covers 200,000 of the picture's 320,000 pixels.
    if (then == Then::CoverMost) repaint.Add(7, {0, 0, 400, 500});
    // Forty 4 x 4 marks in 5 columns and 8 rows; i = 7 starts at 160, 100. They cover just 640
    // pixels, so it is their number and spread that count, not their area.
    if (then == Then::ManyScattered)
      for (int i = 0; i < 40; ++i) repaint.Add(8, {(i % 5) * 80, (i / 5) * 100, (i % 5) * 80 + 4, (i / 5) * 100 + 4});
    EXPECT_TRUE(repaint.Finish(picture, areas));
    EXPECT_TRUE(areas.empty());
  }
}

}  // namespace
