/*
 * Passes actions from posting threads to the frame thread through two lists and an atomic flag.
 * RunPending tests the flag first, so an idle frame takes no lock.
 */
#include "engine/runtime/MainThreadQueue.h"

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
  if (!hasPending_.load(std::memory_order_acquire)) return 0;
  batch_.clear();
  {
    std::lock_guard<std::mutex> guard(lock_);
    // batch_ is empty here, so the swap leaves pending_ empty and gives it the old buffer;
    // capacity is reused between frames.
    batch_.swap(pending_);
    hasPending_.store(false, std::memory_order_release);
  }
  for (auto& action : batch_) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error(std::string("An action on the main thread failed: ") + e.what());
    } catch (...) {
      Log::Error("An action on the main thread failed");
    }
  }
  const std::size_t ran = batch_.size();
  // Destroys the actions and whatever they captured now, not at the next call that finds work.
  batch_.clear();
  return ran;
}

void MainThreadQueue::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  pending_.clear();
  hasPending_.store(false, std::memory_order_release);
}

}  // namespace engine
