// The network screen's name field seen as a player sees it: the window build (SDL's dummy video
// driver) types a name and takes screenshots half a second apart, while the caret is on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/render/PngFile.h"
#include "support/RunGame.h"

namespace {

struct Box {
  // Both ends belong to the box, so a width is x1 - x0 + 1 and a single pixel has x0 equal to x1.
  int x0, y0, x1, y1;  // pixels, inclusive
};

// Where two pictures of one size differ; none when they are the same.
std::optional<Box> Difference(const engine::RgbaImage& a, const engine::RgbaImage& b) {
  std::optional<Box> box;
  // Walks the first picture's size and reads the second at the same places, so the second must not
  // be smaller.
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t *p = a.At(x, y), *q = b.At(x, y);
      // Small colour changes are ignored: the red, green and blue differences are added, so 8 + 8
      // + 7 = 23 is skipped and 8 + 8 + 8 = 24 counts. Alpha is not compared.
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 24) continue;
      // The first differing pixel starts the box; the later ones stretch it.
      if (!box) box = Box{x, y, x, y};
      box->x0 = std::min(box->x0, x), box->y0 = std::min(box->y0, y);
      box->x1 = std::max(box->x1, x), box->y1 = std::max(box->y1, y);
    }
  return box;
}

// The rightmost column of white text inside the field (view points 130..590 x 560..640).
int TextEnd(const engine::RgbaImage& image) {
  // View points are turned into pixels by the picture's width. At 360 pixels the factor is 0.5,
  // and the field's rows are 280 to 319.
  const float s = image.width / 720.0f;
  // Stays -1 when no pixel is bright in all three channels, which the test takes as no name drawn.
  int end = -1;
  for (int y = static_cast<int>(560 * s); y < static_cast<int>(640 * s); ++y)
    for (int x = static_cast<int>(130 * s); x < static_cast<int>(590 * s); ++x) {
      const std::uint8_t* p = image.At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) end = std::max(end, x);
    }
  return end;
}

TEST(NameFieldCaretEndToEnd, ACaretBlinksAtTheEndOfTheNameAndFollowsTheTyping) {
  const testing_support::TempDir work, player;
  // Used both in the script and when reading back, so the two can't disagree about a path.
  auto shot = [&](const char* name) { return (work.Path() / (std::string(name) + ".png")).string(); };
  // The first picture of each pair comes one frame after typing, with the caret on, and the second
  // 0.6 seconds later, with it off. "abel" is typed onto "ann", so the field ends as "annabel".
  const auto run = testing_support::RunWindowGame(
      work.Path(), player.Path(),
      "frames 2\ntype ann\nframes 1\nscreenshot " + shot("on1") + "\nwait 0.6\nscreenshot " + shot("off1") +
          "\ntype abel\nframes 1\nscreenshot " + shot("on2") + "\nwait 0.6\nscreenshot " + shot("off2") + "\n",
      {"--network"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.dump["NetworkUIManager"]["usernameField"]["text"], "annabel");
  std::optional<engine::RgbaImage> pictures[4];
  const char* names[] = {"on1", "off1", "on2", "off2"};
  for (int i = 0; i < 4; ++i) {
    auto read = engine::PngFile::Read(shot(names[i]));
    ASSERT_TRUE(read) << read.Error();
    pictures[i] = std::move(*read);
  }
  const float scale = pictures[0]->width / 720.0f;

  struct Blink {
    const char* name;
    const engine::RgbaImage& on;
    const engine::RgbaImage& off;
  };
  // Filled in the order of the loop, "ann" first. A failed ASSERT inside the loop ends the test,
  // so both entries exist at the comparison below.
  std::vector<Box> carets;
  for (const Blink& b : {Blink{"ann", *pictures[0], *pictures[1]}, Blink{"annabel", *pictures[2], *pictures[3]}}) {
    SCOPED_TRACE(b.name);
    const std::optional<Box> caret = Difference(b.on, b.off);
    ASSERT_TRUE(caret) << "the caret blinks: on, then off half a second later";
    // Limits are given in view points and scaled: at 720 pixels the bar may be 14 wide, at 360
    // only 7.
    EXPECT_LE(caret->x1 - caret->x0 + 1, static_cast<int>(14 * scale)) << "a thin bar";
    EXPECT_GE(caret->y1 - caret->y0 + 1, static_cast<int>(24 * scale)) << "about the text's height";
    EXPECT_GE(caret->y0, static_cast<int>(560 * scale)) << "inside the field";
    EXPECT_LE(caret->y1, static_cast<int>(640 * scale));
    // Measured in the picture without the caret, so that the bar itself can't be taken for the end
    // of the name.
    const int textEnd = TextEnd(b.off);
    ASSERT_GE(textEnd, 0) << "the name is drawn";
    EXPECT_GT(caret->x0, textEnd) << "after the name";
    EXPECT_LE(caret->x0, textEnd + static_cast<int>(16 * scale)) << "right at its end, where typing goes on";
    carets.push_back(*caret);
  }
  // The second caret must start beyond the first one's right edge; an overlap would not count as
  // having moved.
  EXPECT_GT(carets[1].x0, carets[0].x1) << "the caret moved on with the typing";
}

}  // namespace
