#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    event->Unsubscribe<&Listener::LeaveWhileHeard>(this);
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
  e.Unsubscribe<&Listener::Heard>(&a);  // same object, same method: only that one goes
  e.Unsubscribe<&Listener::Heard>(&a);  // already gone: nothing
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
  void Remove(int) { event->Unsubscribe<&Listener::Heard>(victim); }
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
  e.Unsubscribe<&Adder::Add>(&adder);
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"late2"}));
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

}  // namespace
}  // namespace airport
