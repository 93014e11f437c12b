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
      std::lower_bound(items_.begin(), items_.end(), order, [](const Item& i, std::uint64_t o) { return i.order < o; }) -
      items_.begin());
}

void PassList::Add(Component& component) {
  const std::size_t at = Find(component.PassOrder());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Item{component.PassOrder(), &component});
  if (walking_ && at < next_) ++next_;
}

void PassList::Remove(Component& component) {
  const std::uint64_t order = component.PassOrder();
  std::size_t at = Find(order);
  // A hole of the same place may come first, where the component was taken out and put back.
  while (at < items_.size() && items_[at].order == order && items_[at].component != &component) ++at;
  assert(at < items_.size() && items_[at].component == &component);
  if (at == items_.size() || items_[at].component != &component) return;
  if (walking_) {
    items_[at].component = nullptr;
    holes_ = true;
  } else {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

void PassList::Begin() {
  walking_ = true;
  next_ = 0;
}

void PassList::End() {
  walking_ = false;
  if (!holes_) return;
  std::erase_if(items_, [](const Item& i) { return i.component == nullptr; });
  holes_ = false;
}

}  // namespace engine
