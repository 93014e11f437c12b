/*
 * Writes a small patterned picture as PNG, reads it back and compares it channel by channel, then
 * tries inputs that must fail. Failures come back as results that test false, so callers have to
 * check them; a read also carries an error text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/PngFile.h"
#include "support/TempDir.h"

namespace {

using engine::PngFile;
using engine::RgbaImage;

// Red follows x and green follows y, so swapped axes or channels would show. The largest values, 4
// × 60 and 2 × 120, are both 240 and fit a byte.
RgbaImage Pattern() {
  RgbaImage image(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(x * 60);
      p[1] = static_cast<std::uint8_t>(y * 120);
      p[2] = 200;
      p[3] = x == 4 ? 128 : 255;  // one half-transparent column
    }
  return image;
}

TEST(PngFileTest, APictureSurvivesAWriteAndARead) {
  testing_support::TempDir dir;
  const RgbaImage image = Pattern();
  ASSERT_TRUE(PngFile::Write(dir / "shot.png", image));
  auto back = PngFile::Read(dir / "shot.png");
  ASSERT_TRUE(back) << back.Error();
  ASSERT_EQ(back->width, 5);
  ASSERT_EQ(back->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 4; ++c) {
        // Opaque pixels come back exactly; half-transparent ones within the rounding of Cairo's
        // premultiplied storage.
        const int tolerance = x == 4 ? 2 : 0;
        EXPECT_NEAR(back->At(x, y)[c], image.At(x, y)[c], tolerance) << x << "," << y << " channel " << c;
      }
  // A PNG file starts with one non-text byte, followed by these three letters.
  const std::string head = testing_support::TempDir::ReadText(dir / "shot.png").substr(1, 3);
  EXPECT_EQ(head, "PNG");
}

TEST(PngFileTest, FailuresAreReportedNotThrown) {
  testing_support::TempDir dir;
  EXPECT_FALSE(PngFile::Write(dir / "empty.png", RgbaImage()));
  RgbaImage shortBuffer(4, 4);
  // A 4 by 4 picture needs 64 bytes, so ten contradict its stated size.
  shortBuffer.pixels.resize(10);
  EXPECT_FALSE(PngFile::Write(dir / "short.png", shortBuffer));
  EXPECT_FALSE(PngFile::Write(dir / "no-such-dir" / "shot.png", Pattern()));
  // The refused write must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));

  EXPECT_FALSE(PngFile::Read(dir / "missing.png"));
  testing_support::TempDir::WriteText(dir / "text.png", "hello");
  EXPECT_FALSE(PngFile::Read(dir / "text.png"));
  auto good = PngFile::Encode(Pattern());
  ASSERT_TRUE(good);
  std::vector<std::uint8_t> cut(good->begin(), good->begin() + static_cast<long>(good->size() / 2));
  EXPECT_FALSE(PngFile::Decode(cut)) << "a truncated file";
}

}  // namespace
