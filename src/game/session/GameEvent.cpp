/*
 * Keeps subscribers in a list that is copied, changed and swapped in, so a raise can walk its
 * snapshot without the lock.
 */
#include "game/session/GameEvent.h"

#include <algorithm>

namespace game {

std::shared_ptr<const GameEvent::List> GameEvent::Snapshot() const {
  std::lock_guard lock(mutex_);
  return list_;
}

void GameEvent::Subscribe(const EventCallback& c) {
  std::lock_guard lock(mutex_);
  auto list = std::make_shared<List>(*list_);
  list->push_back(c);
  list_ = std::move(list);
}

void GameEvent::Unsubscribe(const EventCallback& c) {
  std::lock_guard lock(mutex_);
  auto last = std::find(list_->rbegin(), list_->rend(), c);
  if (last == list_->rend()) return;
  auto list = std::make_shared<List>(*list_);
  // Turns the reverse position into an index: in a list A, B, A the last A is 3 from rend, so
  // index 2 is erased.
  list->erase(list->begin() + (std::distance(last, list_->rend()) - 1));
  list_ = std::move(list);
}

void GameEvent::Raise() const {
  const std::shared_ptr<const List> snapshot = Snapshot();
  for (const EventCallback& c : *snapshot) c();
}

std::size_t GameEvent::Count() const { return Snapshot()->size(); }

}  // namespace game
