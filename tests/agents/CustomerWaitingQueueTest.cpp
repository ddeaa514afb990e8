// Handing out places and re-forming the line when a member leaves.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "platform/core/World.h"

namespace airport {
namespace {

// A member as the passenger states are: it joins with its callback and, called back, takes a
// place again without one.
struct Member {
  CustomerWaitingQueue* queue = nullptr;
  QueuePoint* place = nullptr;
  int refreshes = 0;
  Connection membership;
  bool Join() { return queue->CanGetWaitingQueue(place, RefreshCallback::Of<&Member::Refresh>(this, membership)); }
  void Leave() { queue->LeaveWaitingQueue(RefreshCallback::Of<&Member::Refresh>(this, membership)); }
  void Refresh() {
    ++refreshes;
    queue->CanGetWaitingQueue(place);
  }
};

// A line of four places, P0 to P3, and five would-be members A to E.
struct Line {
  Line() {
    Node& line = world.CreateNode("Queue");
    queue = &line.AddComponent<CustomerWaitingQueue>();
    for (int i = 0; i < 4; ++i) {
      Node& p = world.CreateNode("P" + std::to_string(i), &line);
      queue->QueuePointList.push_back(&p.AddComponent<QueuePoint>());
    }
    world.Spawn(line);
    for (Member& m : members) m.queue = queue;
  }
  Member& operator[](int i) { return members[static_cast<std::size_t>(i)]; }
  int IndexOf(const Member& m) const { return queue->GetMyIndexInQueue(m.place); }

  World world;
  CustomerWaitingQueue* queue = nullptr;
  std::array<Member, 5> members;
};

class QueueTest : public ::testing::Test {
protected:
  Line line;
  CustomerWaitingQueue* queue = line.queue;
};

TEST_F(QueueTest, HandsOutThePlacesInOrder) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(line[i].Join());
    EXPECT_EQ(line.IndexOf(line[i]), i);
  }
  EXPECT_EQ(queue->lastIndex, 3);
  EXPECT_EQ(queue->QueuePointCount(), 4);
  EXPECT_TRUE(queue->CanGetFreeWaitingQueue());
}

// A, B and C stand on P0, P1, P2; one leaves, the others re-form from the front in join order,
// and a newcomer D gets the place behind them.
TEST(Queue, ReformsWhenAMemberLeaves) {
  struct Case {
    const char* name;
    int leaver;
    std::vector<int> stayers;  // in join order; each takes the place of its position here
  };
  const Case cases[] = {
      {"the head leaves", 0, {1, 2}},
      {"the middle leaves", 1, {0, 2}},
      {"the last leaves", 2, {0, 1}},
  };
  for (const Case& c : cases) {
    Line line;
    for (int i = 0; i < 3; ++i) line[i].Join();
    line[c.leaver].Leave();
    for (std::size_t place = 0; place < c.stayers.size(); ++place) {
      const Member& m = line[c.stayers[place]];
      EXPECT_EQ(line.IndexOf(m), static_cast<int>(place)) << c.name;
      EXPECT_EQ(m.refreshes, 1) << c.name;
    }
    EXPECT_EQ(line[c.leaver].refreshes, 0) << c.name;
    EXPECT_EQ(line.queue->lastIndex, 2) << c.name;
    EXPECT_TRUE(line[3].Join()) << c.name;
    EXPECT_EQ(line.IndexOf(line[3]), 2) << c.name;
  }
}

TEST_F(QueueTest, TheOnlyMemberLeavingEmptiesTheLine) {
  line[0].Join();
  line[0].Leave();
  EXPECT_EQ(queue->lastIndex, 0);
  EXPECT_EQ(line[0].refreshes, 0);
  EXPECT_TRUE(queue->refreshPointEvent.Empty());
}

TEST_F(QueueTest, AFullLineRefusesANewcomerAndNeverCallsIt) {
  for (int i = 0; i < 4; ++i) line[i].Join();
  EXPECT_FALSE(queue->CanGetFreeWaitingQueue());
  Member& fifth = line[4];
  fifth.place = queue->QueuePointList[0];
  EXPECT_FALSE(fifth.Join());
  EXPECT_EQ(fifth.place, nullptr);
  EXPECT_EQ(queue->lastIndex, 4);
  line[0].Leave();
  EXPECT_EQ(fifth.refreshes, 0);
  EXPECT_EQ(queue->lastIndex, 3);
  EXPECT_TRUE(queue->CanGetFreeWaitingQueue());
}

TEST_F(QueueTest, APlaceOfAnotherLineHasNoIndex) {
  Node& elsewhere = line.world.CreateNode("Elsewhere");
  const QueuePoint& stranger = elsewhere.AddComponent<QueuePoint>();
  EXPECT_EQ(queue->GetMyIndexInQueue(&stranger), -1);
  EXPECT_EQ(queue->GetMyIndexInQueue(queue->QueuePointList[3]), 3);
}

}  // namespace
}  // namespace airport
