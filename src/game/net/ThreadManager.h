#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/runtime/MainThreadQueue.h"

namespace game {

// Carries work from the network's I/O thread to the frame thread. The queue is static; the scene
// object that carries this component runs it once per frame, so without one nothing received is ever
// dispatched. Actions queued while a batch runs wait for the next frame.
class ThreadManager : public engine::Component {
  UPDRAFT_COMPONENT(ThreadManager)
 public:
  // Any thread. A missing action is logged (frame thread only) and ignored; so is one beyond the
  // queue's cap, which only a flooding peer reaches.
  static void ExecuteOnMainThread(std::function<void()> action);
  // Frame thread: runs every queued action, in order, outside the lock.
  static void UpdateMain();
  static engine::MainThreadQueue& Queue();

 protected:
  void Update() override { UpdateMain(); }
};

}  // namespace game
