#include "engine/core/PassList.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"

namespace engine {

// The busy game screen has some 60 live components with an Update, of some 1,600: room for many
// more from the start, so that filing allocates nothing in play.
PassList::PassList() { items_.reserve(512); }

std::size_t PassList::Find(std::uint64_t order) const {
  return static_cast<std::size_t>(
      std::lower_bound(items_.begin(), items_.end(), order,
                       [](const Component* c, std::uint64_t o) { return c->PassOrder() < o; }) -
      items_.begin());
}

void PassList::Add(Component& component) {
  const std::size_t at = Find(component.PassOrder());
  assert(at == items_.size() || items_[at] != &component);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), &component);
  if (walking_ && at < next_) ++next_;
}

void PassList::Remove(Component& component) {
  const std::size_t at = Find(component.PassOrder());
  assert(at < items_.size() && items_[at] == &component);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  if (walking_ && at < next_) --next_;
}

void PassList::Begin() {
  assert(!walking_);
  walking_ = true;
  next_ = 0;
}

Component* PassList::Next(std::uint64_t limit) {
  if (next_ == items_.size() || items_[next_]->PassOrder() >= limit) return nullptr;
  return items_[next_++];
}

void PassList::End() { walking_ = false; }

}  // namespace engine
