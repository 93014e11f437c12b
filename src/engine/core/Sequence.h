#pragma once

#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// A timed sequence: a C++20 coroutine that waits in seconds of scaled game time.
//
//   Sequence Blink() { co_await WaitForSeconds(0.05f); Show(); }
//   StartSequence(Blink());
//
// The world owns started sequences; a member coroutine captures `this`, so a sequence is always
// owned by the object of the component that started it and ends with that object.
class Sequence {
 public:
  struct promise_type {
    double waitStart = 0;   // the scaled game clock when the current wait began
    float waitSeconds = 0;  // how long it lasts; 0 means until the next frame

    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  // Hands the coroutine over to its new owner (the world's scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

// Suspends the sequence until `seconds` of scaled game time have passed since the wait began. A
// wait of 0 or less lasts until the next frame.
struct WaitForSeconds {
  // A constructor rather than an aggregate, so that WaitForSeconds(x) builds with every compiler.
  constexpr explicit WaitForSeconds(float length) : seconds(length) {}

  float seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Suspends the sequence until the next frame.
struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
