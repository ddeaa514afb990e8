#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <memory>
#include <optional>

#include "platform/core/Event.h"

namespace airport {
namespace {

struct Listener {
  std::string name;
  std::vector<std::string>* log;
  Event<int>* event = nullptr;
  void Heard(int v) { log->push_back(name + std::to_string(v)); }
  void Other(int v) { log->push_back(name + "-other" + std::to_string(v)); }
  void LeaveWhileHeard(int v) {
    Heard(v);
    EXPECT_TRUE(event->Unsubscribe<&Listener::LeaveWhileHeard>(this));
  }
};

TEST(Event, CallsInSubscriptionOrderAndLeavesByNamingTheSameMethod) {
  std::vector<std::string> log;
  Listener a{"a", &log}, b{"b", &log};
  Event<int> e;
  e.Invoke(0);  // no subscribers: nothing happens
  e.Subscribe<&Listener::Heard>(&b);
  e.Subscribe<&Listener::Heard>(&a);
  e.Subscribe<&Listener::Other>(&a);
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "a-other1"}));

  log.clear();
  EXPECT_TRUE(e.Unsubscribe<&Listener::Heard>(&a));   // same object, same method: only that one goes
  EXPECT_FALSE(e.Unsubscribe<&Listener::Heard>(&a));  // already gone: refused, nothing changes
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b2", "a-other2"}));
  EXPECT_EQ(e.SubscriberCount(), 2u);
}

struct Adder {
  Event<int>* event;
  Listener* late;
  void Add(int) { event->Subscribe<&Listener::Heard>(late); }
};

struct Remover {
  Event<int>* event;
  Listener* victim;
  int removed = 0;
  void Remove(int) { removed += event->Unsubscribe<&Listener::Heard>(victim); }
};

struct Reinvoker {
  Event<int>* event;
  bool done = false;
  void Again(int v) {
    if (done) return;
    done = true;
    event->Invoke(v + 10);
  }
};

TEST(Event, InvocationUsesTheListAsItStoodWhenItBegan) {
  std::vector<std::string> log;
  Event<int> e;
  Listener late{"late", &log}, victim{"victim", &log};
  Adder adder{&e, &late};
  Remover remover{&e, &victim};
  e.Subscribe<&Adder::Add>(&adder);
  e.Subscribe<&Remover::Remove>(&remover);
  e.Subscribe<&Listener::Heard>(&victim);
  e.Invoke(1);
  // added during the invocation: not called by it; removed during it: still called by it
  EXPECT_EQ(log, (std::vector<std::string>{"victim1"}));
  log.clear();
  EXPECT_TRUE(e.Unsubscribe<&Adder::Add>(&adder));
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"late2"}));
  EXPECT_EQ(remover.removed, 1);  // the second time there was no victim left to remove
}

TEST(Event, NestedInvocationSeesRemovalsMadeBeforeItBegan) {
  std::vector<std::string> log;
  Event<int> e;
  Listener leaver{"leaver", &log, &e}, stayer{"stayer", &log};
  Reinvoker again{&e};
  e.Subscribe<&Listener::LeaveWhileHeard>(&leaver);
  e.Subscribe<&Reinvoker::Again>(&again);
  e.Subscribe<&Listener::Heard>(&stayer);
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"leaver1", "stayer11", "stayer1"}));
  EXPECT_EQ(e.SubscriberCount(), 2u);
}

TEST(Connection, LeavesWhenDroppedAndMovesWithItsValue) {
  std::vector<std::string> log;
  Listener a{"a", &log}, b{"b", &log};
  Event<int> e;
  {
    Connection first = e.Connect<&Listener::Heard>(&a);
    EXPECT_TRUE(first.Connected());
    Connection moved = std::move(first);
    EXPECT_FALSE(first.Connected());  // NOLINT: the moved-from value is inert
    EXPECT_TRUE(moved.Connected());
    first.Disconnect();  // harmless
    e.Invoke(1);
    moved = e.Connect<&Listener::Heard>(&b);  // the old subscription goes with the assignment
    e.Invoke(2);
  }
  e.Invoke(3);  // dropped at the end of the scope
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b2"}));
  EXPECT_TRUE(e.Empty());
}

TEST(Connection, EndsOnlyItsOwnSubscription) {
  std::vector<std::string> log;
  Listener a{"a", &log};
  Event<int> e;
  Connection kept = e.Connect<&Listener::Heard>(&a);
  e.Subscribe<&Listener::Heard>(&a);  // the same callback once more, by name
  {
    Connection other = e.Connect<&Listener::Heard>(&a);
  }
  EXPECT_EQ(e.SubscriberCount(), 2u);
  // Leaving by name takes the latest; the connection then finds its own still there.
  EXPECT_TRUE(e.Unsubscribe<&Listener::Heard>(&a));
  EXPECT_TRUE(kept.Connected());
  EXPECT_TRUE(e.Unsubscribe<&Listener::Heard>(&a));  // now the connected one, by name
  EXPECT_FALSE(kept.Connected());
  kept.Disconnect();  // nothing left to end
  e.Subscribe<&Listener::Heard>(&a);
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
}

TEST(Connection, OutlivingItsEventIsHarmless) {
  std::vector<std::string> log;
  Listener a{"a", &log}, b{"b", &log};
  std::vector<Connection> connections;
  {
    auto e = std::make_unique<Event<int>>();
    connections.push_back(e->Connect<&Listener::Heard>(&a));
    connections.push_back(e->Connect<&Listener::Heard>(&b));
    connections.reserve(16);  // the values move: the event's list follows them
    e->Invoke(1);
  }
  for (Connection& c : connections) {
    EXPECT_FALSE(c.Connected());
    c.Disconnect();  // the event is gone: nothing to touch (the sanitizer build checks)
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
}

TEST(Connection, DroppedDuringAnInvocationIsStillCalledByIt) {
  std::vector<std::string> log;
  Event<int> e;
  Listener late{"late", &log};
  std::optional<Connection> lateConnection;
  struct Dropper {
    std::optional<Connection>* victim;
    void Drop(int) { victim->reset(); }
  } dropper{&lateConnection};
  Connection dropping = e.Connect<&Dropper::Drop>(&dropper);
  lateConnection.emplace(e.Connect<&Listener::Heard>(&late));
  e.Invoke(1);  // the list as it stood
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"late1"}));
  EXPECT_EQ(e.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace airport
