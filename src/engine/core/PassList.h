#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Component;

// The components one of the frame's passes visits (the live ones with the pass's hook, or those
// waiting for their Start), kept in the order of the passes: by each component's place in that
// order (`Component::PassOrder`). The world files a component when it comes to need the pass and
// takes it out when it no longer does, so a pass walks the few dozen components that have something
// to do rather than every one that exists.
//
// While a pass walks the list (Begin, Next until null, End) the hooks it runs may file and unfile
// components, as they may switch objects on and off: one filed behind the component running is
// visited in this pass, one filed before it is not, and one taken out is not visited after that,
// just as a walk by index over the whole order would find them. One taken out leaves a hole until
// End, so that unfiling the component that has just run costs nothing.
class PassList {
 public:
  PassList();

  void Add(Component& component);
  void Remove(Component& component);
  // The filed components; outside a walk.
  bool Empty() const { return items_.empty(); }

  void Begin();
  // The next component in order whose place is below `limit` (so that components made during the
  // pass can be left to the next one); null at the end.
  // Inline: a frame's passes ask for some ninety components.
  Component* Next(std::uint64_t limit = std::numeric_limits<std::uint64_t>::max()) {
    const Item* items = items_.data();
    const std::size_t size = items_.size();
    while (next_ < size && items[next_].order < limit) {
      Component* c = items[next_++].component;
      if (c) return c;
    }
    return nullptr;
  }
  void End();

 private:
  struct Item {
    std::uint64_t order;
    Component* component;  // null: a hole left by Remove during a walk
  };
  std::size_t Find(std::uint64_t order) const;  // the first item not before `order`

  std::vector<Item> items_;
  std::size_t next_ = 0;  // while walking: the item to visit next
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace engine
