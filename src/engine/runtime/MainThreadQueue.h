#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed from other threads (network completions) to the frame thread. Any thread may Post; only
// the frame thread runs RunPending, which moves the whole pending list out under the lock and runs it
// outside the lock, so an action that posts again waits for a later call. The lock is held only to
// append one action or to take the list.
//
// Both ends are bounded, so a peer that floods the program can neither make the list grow without
// bound nor stall the frame: the list is capped (what does not fit is dropped and counted, the first
// drop logged), and one call runs at most `maxPerRun` actions. What is left of a batch runs first on
// the next call, before anything posted since, so actions always run in the order they were posted.
// An action that throws is logged and the rest of its batch still runs.
class MainThreadQueue {
 public:
  static constexpr std::size_t kDefaultMaxPending = 16384;
  // About a millisecond of handlers: a frame keeps its pace under any flood.
  static constexpr std::size_t kDefaultMaxPerRun = 256;

  explicit MainThreadQueue(std::size_t maxPending = kDefaultMaxPending, std::size_t maxPerRun = kDefaultMaxPerRun)
      : maxPending_(maxPending), maxPerRun_(maxPerRun) {}

  // False (and the action is dropped) when the action is empty or the list is full.
  bool Post(std::function<void()> action);
  // Frame thread only. Runs up to `maxPerRun` waiting actions, oldest first; returns how many ran.
  std::size_t RunPending();
  // Frame thread only: forgets everything waiting, also what is left of a batch in progress.
  void Clear();

  // Frame thread only: actions wait, posted or left over from the last batch.
  bool HasPending() const { return next_ < batch_.size() || hasPending_.load(std::memory_order_acquire); }
  // Actions refused because the list was full, since the start.
  std::size_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  void RunGuarded(std::function<void()>& action);

  const std::size_t maxPending_;
  const std::size_t maxPerRun_;
  std::mutex lock_;
  std::vector<std::function<void()>> pending_;  // guarded by lock_
  std::vector<std::function<void()>> batch_;    // frame thread only
  std::size_t next_ = 0;                        // frame thread only: the first action of batch_ not yet run
  std::size_t droppedLogged_ = 0;               // frame thread only: drops the log has been told of
  std::atomic<bool> hasPending_{false};
  std::atomic<std::size_t> dropped_{0};
};

}  // namespace engine
