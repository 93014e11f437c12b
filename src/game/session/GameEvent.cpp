/*
 * Keeps subscribers in an immutable list behind one atomic pointer; a writer copies, edits and
 * swaps, and starts again from the newer list if another writer got in first.
 */
#include "game/session/GameEvent.h"

#include <algorithm>

namespace game {

void GameEvent::Subscribe(const EventCallback& c) {
  std::shared_ptr<const List> current = list_.load();
  std::shared_ptr<const List> next;
  do {
    auto list = std::make_shared<List>(*current);
    list->push_back(c);
    next = std::move(list);
  } while (!list_.compare_exchange_weak(current, next));
}

void GameEvent::Unsubscribe(const EventCallback& c) {
  std::shared_ptr<const List> current = list_.load();
  std::shared_ptr<const List> next;
  do {
    auto last = std::find(current->rbegin(), current->rend(), c);
    if (last == current->rend()) return;
    auto list = std::make_shared<List>(*current);
    // Turns the reverse iterator into an index: with the match at index 1, the distance to rend is
    // 2, and 2 - 1 = 1.
    list->erase(list->begin() + (std::distance(last, current->rend()) - 1));
    next = std::move(list);
  } while (!list_.compare_exchange_weak(current, next));
}

void GameEvent::Raise() const {
  // This pointer keeps the list alive through the loop even if a subscriber installs another.
  const std::shared_ptr<const List> snapshot = list_.load();
  for (const EventCallback& c : *snapshot) c();
}

std::size_t GameEvent::Count() const { return list_.load()->size(); }

}  // namespace game
