/*
 * Passes actions from other threads to the frame thread through two lists: Post appends to one
 * under the lock, and RunPending swaps it for the emptied other and works through that unlocked.
 * With the default limits, 600 waiting actions take three calls: 256, 256 and 88.
 */
#include "engine/runtime/MainThreadQueue.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return false;
  std::lock_guard<std::mutex> guard(lock_);
  if (pending_.size() >= maxPending_) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  pending_.push_back(std::move(action));
  hasPending_.store(true, std::memory_order_release);
  return true;
}

std::size_t MainThreadQueue::RunPending() {
  const std::size_t dropped = Dropped();
  // The drop count never falls, so this holds only for the first drops seen.
  if (dropped > 0 && droppedLogged_ == 0)
    Log::Error("Work for the frame thread was dropped: " + std::to_string(maxPending_) +
               " actions were already waiting (later drops are only counted)");
  droppedLogged_ = dropped;

  if (next_ == batch_.size()) {
    batch_.clear();
    next_ = 0;
    if (!hasPending_.load(std::memory_order_acquire)) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    batch_.swap(pending_);
    // Cleared under the same lock as the swap; otherwise a Post in between could have its flag
    // wiped and its action left unnoticed.
    hasPending_.store(false, std::memory_order_release);
  }
  const std::size_t end = std::min(batch_.size(), next_ + maxPerRun_);
  std::size_t ran = 0;
  // Clear() from inside an action moves next_ to the end, which ends this loop too.
  while (next_ < end) {
    // next_ moves on before the action runs, so Clear() inside it is not undone.
    std::function<void()> action = std::move(batch_[next_++]);
    RunGuarded(action);
    ++ran;
  }
  if (next_ >= batch_.size()) {
    batch_.clear();
    next_ = 0;
  }
  return ran;
}

void MainThreadQueue::RunGuarded(std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    Log::Error(std::string("An action on the main thread failed: ") + e.what());
  } catch (...) {
    Log::Error("An action on the main thread failed");
  }
}

void MainThreadQueue::Clear() {
  // Leaves batch_ itself alone, since RunPending may be looping over it.
  next_ = batch_.size();
  std::lock_guard<std::mutex> guard(lock_);
  pending_.clear();
  hasPending_.store(false, std::memory_order_release);
}

}  // namespace engine
