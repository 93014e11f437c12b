#pragma once

#include <cstdint>
#include <utility>

namespace engine {

namespace detail {
// Counts the writes to every collider's shape fields, in every world. While it and the transforms'
// newest stamp stand still, no collider anywhere can have changed, so a query looks at none of them.
std::uint64_t ShapeEdits();
void NoteShapeEdit();
}  // namespace detail

// One of a collider's shape fields (offset, size, radius, points). It reads as the value it holds;
// every write through it is noted, so that queries look at colliders again only after a change.
// `Edit()` gives the value for changes in place (appending a point, say): they count at the next
// query, so the reference is for use before it.
template <class T>
class ShapeField {
 public:
  ShapeField() = default;
  ShapeField(T value) : value_(std::move(value)) {}  // NOLINT: reads and writes as a plain T
  ShapeField(const ShapeField&) = default;
  ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
  ShapeField& operator=(T value) {
    value_ = std::move(value);
    detail::NoteShapeEdit();
    return *this;
  }

  operator const T&() const { return value_; }  // NOLINT: reads as a plain T
  const T& Get() const { return value_; }
  T& Edit() {
    detail::NoteShapeEdit();
    return value_;
  }

 private:
  T value_{};
};

}  // namespace engine
