#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace game {

// A subscriber: a target object and one of its member operations. Two subscribers are equal when
// both the target and the operation are, whichever callback object wraps them.
class EventCallback {
 public:
  template <class T>
  static EventCallback Of(T* target, void (T::*method)()) {
    static_assert(sizeof(method) <= sizeof(MethodBytes));
    EventCallback c;
    c.target_ = target;
    std::memcpy(c.method_.data(), &method, sizeof(method));
    c.invoke_ = [](void* t, const MethodBytes& bytes) {
      void (T::*m)();
      std::memcpy(&m, bytes.data(), sizeof(m));
      (static_cast<T*>(t)->*m)();
    };
    return c;
  }
  void operator()() const { invoke_(target_, method_); }
  bool operator==(const EventCallback& o) const {
    return target_ == o.target_ && invoke_ == o.invoke_ && method_ == o.method_;
  }

 private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  void* target_ = nullptr;
  MethodBytes method_{};
  void (*invoke_)(void*, const MethodBytes&) = nullptr;
};

// One event's ordered subscriber list. Changes build a new list and install it under a lock; a raise
// works on the list as it was when the raise began (the lock is not held while subscribers run), so
// a change made by a subscriber during a raise takes effect from the next raise.
class GameEvent {
 public:
  // Appends; the same subscriber may be present several times and is then called once per presence.
  void Subscribe(const EventCallback& c);
  // Removes the last equal subscriber; without one, nothing changes.
  void Unsubscribe(const EventCallback& c);
  template <class T>
  void Subscribe(T* target, void (T::*method)()) { Subscribe(EventCallback::Of(target, method)); }
  template <class T>
  void Unsubscribe(T* target, void (T::*method)()) { Unsubscribe(EventCallback::Of(target, method)); }
  // Calls every subscriber in order, synchronously. A failure in one is not caught here.
  void Raise() const;
  std::size_t Count() const;

 private:
  using List = std::vector<EventCallback>;
  std::shared_ptr<const List> Snapshot() const;

  mutable std::mutex mutex_;  // guards list_ itself; the lists are never changed once installed
  std::shared_ptr<const List> list_ = std::make_shared<const List>();
};

}  // namespace game
