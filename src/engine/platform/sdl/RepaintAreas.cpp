#include "engine/platform/sdl/RepaintAreas.h"

#include <algorithm>

namespace engine {
namespace {

// Areas this close are painted as one: a pass over the frame's list costs more than a few pixels.
constexpr int kJoinGap = 8;

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
  std::uint64_t h = a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

RepaintAreas::Rect Intersection(RepaintAreas::Rect a, RepaintAreas::Rect b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

RepaintAreas::Rect Union(RepaintAreas::Rect a, RepaintAreas::Rect b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Near(RepaintAreas::Rect a, RepaintAreas::Rect b) {
  return a.x0 < b.x1 + kJoinGap && b.x0 < a.x1 + kJoinGap && a.y0 < b.y1 + kJoinGap && b.y0 < a.y1 + kJoinGap;
}

}  // namespace

void RepaintAreas::Begin() {
  items_.clear();
  last_ = 0;
}

void RepaintAreas::Add(std::uint64_t look, Rect bounds) {
  // Keyed by its own look and its predecessor's: an item that moved among the others, or whose
  // neighbour changed, is repainted with it.
  const std::uint64_t own = Mix(Mix(look, static_cast<std::uint64_t>(static_cast<std::uint32_t>(bounds.x0)) << 32 |
                                              static_cast<std::uint32_t>(bounds.y0)),
                                static_cast<std::uint64_t>(static_cast<std::uint32_t>(bounds.x1)) << 32 |
                                    static_cast<std::uint32_t>(bounds.y1));
  items_.push_back({Mix(own, last_), bounds});
  last_ = own;
}

bool RepaintAreas::Finish(Rect picture, std::vector<Rect>& areas) {
  areas.clear();
  const bool whole = !known_ || picture != picture_;
  known_ = true;
  picture_ = picture;
  auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
  std::sort(items_.begin(), items_.end(), byKey);
  if (!whole) {
    // Items in one list and not the other, matched by key as multisets.
    auto add = [&](const Item& item) {
      const Rect r = Intersection(item.bounds, picture);
      if (!r.Empty()) areas.push_back(r);
    };
    std::size_t i = 0, j = 0;
    while (i < items_.size() || j < previous_.size()) {
      if (j == previous_.size() || (i < items_.size() && items_[i].key < previous_[j].key)) {
        add(items_[i++]);
      } else if (i == items_.size() || previous_[j].key < items_[i].key) {
        add(previous_[j++]);
      } else {
        ++i;
        ++j;
      }
    }
    // Joined until no two overlap or nearly touch.
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t a = 0; a < areas.size(); ++a) {
        for (std::size_t b = a + 1; b < areas.size(); ++b) {
          if (!Near(areas[a], areas[b])) continue;
          areas[a] = Intersection(Union(areas[a], areas[b]), picture);
          areas[b] = areas.back();
          areas.pop_back();
          joined = true;
          --b;
        }
      }
    }
  }
  std::swap(items_, previous_);
  long long covered = 0;
  for (const Rect& r : areas) covered += r.Area();
  if (whole || areas.size() > kMaxAreas || static_cast<double>(covered) > kMaxShare * static_cast<double>(picture.Area())) {
    areas.clear();
    return true;
  }
  return false;
}

}  // namespace engine
