#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Which parts of a kept picture must be painted again: each frame lists what it paints, in order,
// each item as a digest of how it looks and the pixels it may touch; beside the previous frame's
// list, the areas of the items that came, went or changed (or moved among the others) are the
// areas to repaint. A software renderer whose picture stays between frames then repaints a few
// falling stars instead of the whole screen.
class RepaintAreas {
 public:
  // Half-open pixel rectangle: [x0, x1) by [y0, y1).
  struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const Rect&) const = default;
  };

  // Past this many areas, or this share of the picture, the whole picture is repainted: each area
  // costs a pass over the frame's list.
  static constexpr std::size_t kMaxAreas = 24;
  static constexpr double kMaxShare = 0.5;

  // A new frame's list.
  void Begin();
  // The next item painted: `look` digests everything that decides its pixels, `bounds` holds every
  // pixel it may touch. An item is told apart by its place among the others as well: the same
  // items in another order are another picture.
  void Add(std::uint64_t look, Rect bounds);
  // After the frame's items: true when the whole `picture` is to be repainted (the first frame,
  // after Forget, or when the changes cover much of it); otherwise `areas` gets the areas to
  // repaint (none when nothing changed), disjoint and within the picture.
  bool Finish(Rect picture, std::vector<Rect>& areas);
  // The picture was lost or painted by someone else: the next frame is repainted whole.
  void Forget() { known_ = false; }

 private:
  struct Item {
    std::uint64_t key;
    Rect bounds;
  };
  std::vector<Item> items_, previous_;
  std::uint64_t last_ = 0;
  bool known_ = false;
  Rect picture_;
};

}  // namespace engine
