#pragma once

#include "engine/core/Math.h"

namespace engine {

// The screen the game is laid out on and where it sits in the window. The reference resolution is
// in screen units (portrait 720 x 1280, origin at the top left); the window's drawable area is in
// output pixels; the pixel density is output pixels per window point (2 on a high-density panel).
// The reference screen is fitted whole into the output, centred, with bars where the aspects
// differ. Cameras, widgets and input all ask the current display, never the window.
class Display {
 public:
  // Where the reference screen lands in the output, in output pixels; `scale` is output pixels per
  // screen unit.
  struct ViewRect {
    float x, y, width, height, scale;
  };

  explicit Display(Vector2 referenceSize = {720, 1280});
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The display most recently made that still exists; a default one when there is none. Inline:
  // every glint and widget asks it each frame.
  static const Display& Current() { return current_ ? *current_ : Fallback(); }

  Vector2 ReferenceSize() const { return reference_; }
  // Width over height of the reference screen.
  float Aspect() const { return reference_.y > 0 ? reference_.x / reference_.y : 1.0f; }

  // The window's drawable size in output pixels and its pixel density. Until it is told, the output
  // is the reference screen itself at density 1.
  void SetOutput(int pixelWidth, int pixelHeight, float pixelDensity = 1);
  int OutputWidth() const { return outputWidth_; }
  int OutputHeight() const { return outputHeight_; }
  float PixelDensity() const { return density_; }
  const ViewRect& View() const { return view_; }

  // Output pixels to screen units and back, and window points (mouse and touch positions) to
  // screen units. A point on a bar maps outside the reference screen.
  Vector2 PixelToScreen(Vector2 pixel) const;
  Vector2 ScreenToPixel(Vector2 screen) const;
  Vector2 PointToScreen(Vector2 windowPoint) const { return PixelToScreen({windowPoint.x * density_, windowPoint.y * density_}); }

  // The player asked for calmer motion (a player setting): particle fields show fewer and slower
  // particles, a ScaleFade ends at its calm scale (a shock wave that fades without spreading) and
  // a Twinkle holds its scale. Off until the window build reads the settings.
  bool ReducedMotion() const { return reducedMotion_; }
  void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }

 private:
  static const Display& Fallback();
  static inline const Display* current_ = nullptr;
  struct Unlisted {};
  // A display that never becomes the current one (the fallback).
  Display(Vector2 referenceSize, Unlisted);

  Vector2 reference_;
  int outputWidth_ = 0, outputHeight_ = 0;
  float density_ = 1;
  bool reducedMotion_ = false;
  ViewRect view_{};
  const Display* previous_ = nullptr;
  bool listed_ = true;
};

}  // namespace engine
