#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components one per-frame pass visits (those that are live and have the pass's hook), kept in
// the order of the passes, by each component's place in that order (`Component::PassOrder`). The
// world files a component when it becomes live and takes it out when it stops being live, so a pass
// walks the few dozen components that have something to do rather than every one that exists.
//
// While a pass walks the list (Begin, Next until null, End) the hooks it runs may file and unfile
// components, as they may switch objects on and off: one filed behind the component running is
// visited in this pass, one filed before it is not, and one taken out is not visited after that,
// just as a walk by index over the whole order would find them.
class PassList {
 public:
  PassList();

  void Add(Component& component);
  void Remove(Component& component);
  std::size_t Size() const { return items_.size(); }

  void Begin();
  // The next component in order whose place is below `limit` (so that components made during the
  // pass are left to the next one); null at the end.
  Component* Next(std::uint64_t limit);
  void End();

 private:
  std::size_t Find(std::uint64_t order) const;  // the first item not before `order`

  std::vector<Component*> items_;
  std::size_t next_ = 0;  // while walking: the item to visit next
  bool walking_ = false;
};

}  // namespace engine
