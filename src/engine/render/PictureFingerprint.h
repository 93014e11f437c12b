#pragma once

#include <cstdint>

#include "engine/render/Canvas.h"
#include "engine/render/LookHasher.h"

namespace engine {

// A canvas that paints nothing and keeps a digest of everything it is asked to paint, call by call
// with every argument, so that two frames with the same digest are the same picture: a window can
// leave the picture it shows instead of painting it again. Sprites count as drawn (their look,
// colour and placement are in the digest, and so is any outline a canvas would fill instead).
class PictureFingerprint : public Canvas {
 public:
  void Begin() override;
  void FillScreen(Color color) override;
  void FillGradient(Color top, Color bottom) override;
  void DrawGlow(Vector2 centre, float radius, Color color) override;
  void FillPolygon(const std::vector<Vector2>& points, Color color) override;
  void DrawText(const std::string& text, int size, Color color, float x, float y, float width, float height,
                Align align) override;
  void DrawCaret(const std::string& text, int size, Color color, float x, float y, float width, float height,
                 Align align) override;
  bool DrawSprite(const ShapeRenderer& shape, const SpritePlacement& placement) override;
  void ClipToScreen(bool clip) override;
  void End() override {}

  // The digest of the calls since Begin.
  std::uint64_t Value() const { return hasher_.Value(); }

 private:
  enum class Call : std::uint64_t {
    Begin = 1,
    FillScreen,
    FillGradient,
    DrawGlow,
    FillPolygon,
    DrawText,
    DrawSprite,
    Clip,
    DrawCaret
  };
  void Add(Call call) { hasher_.Add(static_cast<std::uint64_t>(call)); }
  void AddText(Call call, const std::string& text, int size, Color color, float x, float y, float width, float height,
               Align align);

  LookHasher hasher_;
};

}  // namespace engine
