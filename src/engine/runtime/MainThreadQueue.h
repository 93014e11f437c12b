#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed from other threads (network completions) to the frame thread. Any thread may Post; only
// the frame thread runs RunPending, which moves the whole pending list out under the lock and runs it
// outside the lock, so an action that posts again waits for the next call. The lock is held only to
// append one action or to take the list.
//
// The list is capped: a peer that floods the program cannot make it grow without bound. An action that
// throws is logged and the rest of its batch still runs.
class MainThreadQueue {
 public:
  explicit MainThreadQueue(std::size_t maxPending = 16384) : maxPending_(maxPending) {}

  // False (and the action is dropped) when the action is empty or the list is full.
  bool Post(std::function<void()> action);
  // Frame thread only. Returns how many actions ran.
  std::size_t RunPending();
  // Frame thread only: forgets everything pending.
  void Clear();

  bool HasPending() const { return hasPending_.load(std::memory_order_acquire); }
  // Actions refused because the list was full, since the start.
  std::size_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  const std::size_t maxPending_;
  std::mutex lock_;
  std::vector<std::function<void()>> pending_;  // guarded by lock_
  std::vector<std::function<void()>> batch_;    // frame thread only
  std::atomic<bool> hasPending_{false};
  std::atomic<std::size_t> dropped_{0};
};

}  // namespace engine
