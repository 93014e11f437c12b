/*
 * Checks the subscriber list behind the game's events: order, duplicates, removal and changes made
 * during a raise. Listeners write their name and operation into one shared log, and each test
 * compares that log with the expected sequence of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/session/EventManager.h"

namespace {

using game::EventCallback;
using game::GameEvent;

// Shared by all listeners, so the order between different targets shows too. SetUp clears it, as
// it outlives each test.
std::vector<std::string> calls;

struct Listener {
  std::string name;
  // Must be set before AddB runs, which follows it without a check.
  GameEvent* event = nullptr;
  void A() { calls.push_back(name + ".A"); }
  void B() { calls.push_back(name + ".B"); }
  // Subscribes B of itself during a raise.
  void AddB() {
    calls.push_back(name + ".AddB");
    event->Subscribe(this, &Listener::B);
  }
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  GameEvent event_;
  Listener x_{"x"}, y_{"y"};
};

TEST_F(EventTest, RaiseCallsEverySubscriberInOrderOncePerPresence) {
  event_.Subscribe(&x_, &Listener::A);
  event_.Subscribe(&y_, &Listener::A);
  event_.Subscribe(&x_, &Listener::A);
  event_.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A", "y.A", "x.A"}));
}

TEST_F(EventTest, UnsubscribeRemovesTheLastEqualSubscriberOnly) {
  event_.Subscribe(&x_, &Listener::A);
  event_.Subscribe(&x_, &Listener::B);
  event_.Subscribe(&x_, &Listener::A);
  event_.Subscribe(&y_, &Listener::B);
  // Equality is target plus operation, whichever callback object carries them.
  event_.Unsubscribe(EventCallback::Of(&x_, &Listener::A));
  // Of x.A, x.B, x.A, y.B the third entry is gone. Removing the first instead would give x.B, x.A,
  // y.B.
  event_.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A", "x.B", "y.B"}));
}

TEST_F(EventTest, UnsubscribingAnAbsentSubscriberChangesNothing) {
  event_.Subscribe(&x_, &Listener::A);
  event_.Unsubscribe(&y_, &Listener::A);  // other target
  event_.Unsubscribe(&x_, &Listener::B);  // other operation
  EXPECT_EQ(event_.Count(), 1u);
  GameEvent empty;
  empty.Raise();
  empty.Unsubscribe(&x_, &Listener::A);
  EXPECT_EQ(empty.Count(), 0u);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, AChangeDuringARaiseTakesEffectFromTheNextRaise) {
  x_.event = &event_;
  event_.Subscribe(&x_, &Listener::AddB);
  event_.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.AddB"}));
  calls.clear();
  // Without this removal the second raise would call AddB again and log it before B.
  event_.Unsubscribe(&x_, &Listener::AddB);
  event_.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.B"}));
}

TEST_F(EventTest, TheHubsFourEventsAreSeparate) {
  game::EventManager::OnMissileHit.Subscribe(&x_, &Listener::A);
  game::EventManager::OnPowerUpHit.Subscribe(&y_, &Listener::B);
  game::EventManager::IsMissileHit();
  game::EventManager::IsPowerUpHit();
  game::EventManager::OnLevelCompletedM();
  game::EventManager::OnChallengeCompletedM();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A", "y.B"}));
  // The hub's events are static and outlive the fixture. Left subscribed, they would keep pointers
  // to listeners that no longer exist.
  game::EventManager::OnMissileHit.Unsubscribe(&x_, &Listener::A);
  game::EventManager::OnPowerUpHit.Unsubscribe(&y_, &Listener::B);
  EXPECT_EQ(game::EventManager::OnMissileHit.Count(), 0u);
}

}  // namespace
