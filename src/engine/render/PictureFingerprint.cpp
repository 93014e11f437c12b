/*
 * Feeds every paint call into one running hash: first a tag for the kind of call, then its
 * arguments in a fixed order. The hash depends on order, so the same calls made in another
 * sequence give another digest. Begin must come first in each frame, as it drops what the previous
 * frame left.
 */
#include "engine/render/PictureFingerprint.h"

#include "engine/render/ShapeRenderer.h"

namespace engine {

void PictureFingerprint::Begin() {
  hasher_ = LookHasher{};
  Add(Call::Begin);
}

void PictureFingerprint::FillScreen(Color color) {
  Add(Call::FillScreen);
  hasher_.Add(color);
}

void PictureFingerprint::FillGradient(Color top, Color bottom) {
  Add(Call::FillGradient);
  hasher_.Add(top);
  hasher_.Add(bottom);
}

void PictureFingerprint::DrawGlow(Vector2 centre, float radius, Color color) {
  Add(Call::DrawGlow);
  hasher_.Add(centre);
  hasher_.Add(radius);
  hasher_.Add(color);
}

void PictureFingerprint::FillPolygon(const std::vector<Vector2>& points, Color color) {
  Add(Call::FillPolygon);
  hasher_.Add(points);
  hasher_.Add(color);
}

void PictureFingerprint::DrawText(const std::string& text, int size, Color color, float x, float y, float width,
                                  float height, Align align) {
  // Text and caret share their arguments, so the tag alone keeps the two calls apart.
  AddText(Call::DrawText, text, size, color, x, y, width, height, align);
}

void PictureFingerprint::DrawCaret(const std::string& text, int size, Color color, float x, float y, float width,
                                   float height, Align align) {
  AddText(Call::DrawCaret, text, size, color, x, y, width, height, align);
}

void PictureFingerprint::AddText(Call call, const std::string& text, int size, Color color, float x, float y,
                                 float width, float height, Align align) {
  Add(call);
  // The length goes first, so the bytes of the text cannot be taken for the fields that follow it.
  hasher_.Add(static_cast<std::uint64_t>(text.size()));
  // Reading bytes as unsigned gives the same digest whether plain char is signed or not: 0xC3 is
  // added as 195.
  for (unsigned char c : text) hasher_.Add(static_cast<std::uint64_t>(c));
  hasher_.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(size)));
  hasher_.Add(color);
  hasher_.Add(Vector2{x, y});
  hasher_.Add(Vector2{width, height});
  hasher_.Add(static_cast<std::uint64_t>(align));
}

bool PictureFingerprint::DrawSprite(const ShapeRenderer& shape, const SpritePlacement& placement) {
  Add(Call::DrawSprite);
  // LookHash leaves the tint out, so it is added separately; otherwise a sprite that only fades
  // would not change the digest.
  hasher_.Add(shape.LookHash());
  hasher_.Add(shape.color);
  hasher_.Add(placement.origin);
  hasher_.Add(placement.unitsPerWorld);
  hasher_.Add(placement.scale);
  hasher_.Add(placement.turnDegrees);
  return true;
}

void PictureFingerprint::ClipToScreen(bool clip) {
  Add(Call::Clip);
  hasher_.Add(static_cast<std::uint64_t>(clip));
}

}  // namespace engine
