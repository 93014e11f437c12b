#include "game/net/ThreadManager.h"

#include "engine/core/Log.h"

namespace game {

engine::MainThreadQueue& ThreadManager::Queue() {
  static engine::MainThreadQueue queue;
  return queue;
}

void ThreadManager::ExecuteOnMainThread(std::function<void()> action) {
  if (!action) {
    // Only the frame thread passes a missing action; the I/O thread always queues one.
    engine::Log::Info("No action to execute on main thread!");
    return;
  }
  Queue().Post(std::move(action));
}

void ThreadManager::UpdateMain() { Queue().RunPending(); }

}  // namespace game
