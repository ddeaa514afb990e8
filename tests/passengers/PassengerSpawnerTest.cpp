// The spawner as the designed scene has it: passengers on the start markers in the first frame,
// then one at the spawn point whenever the desk queue has a free place, templates drawn from the
// seeded source, and nobody made while the queue is full ever stands in the airport.
#include <algorithm>
#include <set>

#include "tests/passengers/PassengerScene.h"
#include "tests/support/AllocationCounter.h"

namespace airport::testing {
namespace {

// The spawn waits 0.2 to 0.5 s after a passenger, then one frame; the frame in which the pause
// ends is the first whose time reaches it.
constexpr std::uint64_t kShortestSpawnGap = 14;  // 0.2 s is 12.8 frames: 13, and the frame after
constexpr std::uint64_t kLongestSpawnGap = 33;   // 0.5 s is 32 frames, and the frame after

TEST_F(PassengerScene, StartMarkersFirstThenTheSpawnPointUntilTheQueueIsFull) {
  LoadOrFail();
  Frames(1);
  ASSERT_EQ(spawner->SpawnedCustomerCount(), 4);
  for (int i = 0; i < 4; ++i) {
    Customer* passenger = spawner->GetCustomerByIndex(i);
    ASSERT_NE(passenger, nullptr);
    const Node& marker = *spawner->CustomerStartSPList[static_cast<std::size_t>(i)];
    EXPECT_TRUE(Near(passenger->GetNode().Position(), marker.Position()));
    EXPECT_EQ(passenger->m_DeskManager, desk);
    EXPECT_EQ(passenger->GetNode().Parent(), spawner->customerParent);
  }
  EXPECT_EQ(spawner->GetCustomerByIndex(4), nullptr);
  EXPECT_EQ(queue->lastIndex, 0) << "a passenger takes its place at its own first frame";

  Frames(1);
  EXPECT_EQ(queue->lastIndex, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CheckIn(*spawner->GetCustomerByIndex(i)).m_Index(), i) << "in marker order";

  std::vector<std::uint64_t> spawnFrames;
  std::size_t known = 4;
  for (int frame = 0; frame < 4 * kFramesPerSecond; ++frame) {
    const std::vector<Customer*> now = Passengers();
    if (now.size() > known) {
      spawnFrames.push_back(Now());
      EXPECT_TRUE(Near(now.back()->GetNode().Position(), spawner->customerSP->Position()));
      known = now.size();
    }
    Frames(1);
  }
  EXPECT_EQ(Passengers().size(), 8u);
  EXPECT_EQ(queue->lastIndex, 8);
  EXPECT_FALSE(spawner->CanSpawnCustomer());
  ASSERT_EQ(spawnFrames.size(), 4u);
  EXPECT_EQ(spawnFrames[0], 2u) << "the frame after the start";
  for (std::size_t i = 1; i < spawnFrames.size(); ++i) {
    EXPECT_GE(spawnFrames[i] - spawnFrames[i - 1], kShortestSpawnGap);
    EXPECT_LE(spawnFrames[i] - spawnFrames[i - 1], kLongestSpawnGap);
  }
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(PassengerScene, APlaceFreedByACheckInIsTakenByANewPassengerWithinHalfASecond) {
  LoadOrFail();
  ASSERT_TRUE(RunUntil([this] { return LineStands(); }, 10.0f));
  StaffTheDesk(1.0f);
  ASSERT_TRUE(RunUntil([this] { return queue->lastIndex < 8; }, 10.0f));  // the first left the line
  const std::uint64_t left = Now();
  const std::size_t before = Passengers().size();
  ASSERT_TRUE(RunUntil([this, before] { return Passengers().size() > before; }, 1.0f));
  EXPECT_LE(Now() - left, kLongestSpawnGap);
  Customer& newcomer = *Passengers().back();
  Frames(1);
  EXPECT_EQ(CheckIn(newcomer).m_Index(), 7) << "behind the last of the line";
}

// Made while every place is taken (by a tool, or a spawner that does not wait for the line): with
// no place to go it is removed in its first frame, before anything is drawn.
struct DrawingSpy final : WorldSystem {
  NodeHandle watched;
  bool drawn = false;
  void OnDraw() override { drawn = drawn || watched; }
};

TEST_F(PassengerScene, APassengerMadeWhileTheQueueIsFullNeverAppears) {
  LoadOrFail();
  ASSERT_TRUE(RunUntil([this] { return queue->lastIndex == 8; }, 5.0f));
  const std::size_t members = queue->refreshPointEvent.SubscriberCount();
  ASSERT_EQ(members, 8u);

  DrawingSpy spy;
  world.AddSystem(spy, SystemOrder::Test);
  Customer& late = MakePassenger(spawner->customerSP->Position());
  const Handle<Customer> handle(&late);
  spy.watched = NodeHandle(&late.GetNode());
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(spy.drawn);
  EXPECT_EQ(queue->lastIndex, 8);
  EXPECT_EQ(queue->refreshPointEvent.SubscriberCount(), members);
  EXPECT_EQ(Passengers().size(), 8u);
  Frames(kFramesPerSecond);
  EXPECT_EQ(Passengers().size(), 8u);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  world.RemoveSystem(spy);
}

// Thirty start markers on a line of thirty places: thirty draws of the template in one frame.
std::vector<std::string> StartTemplates(std::uint32_t seed) {
  PassengerWorld scene(seed);
  const std::string error = scene.Load([](nlohmann::json& json) { PassengerWorld::StartOnPlaces(json, 30); });
  EXPECT_EQ(error, "");
  if (!error.empty()) return {};
  scene.Frames(1);
  std::vector<std::string> names;
  for (int i = 0; i < scene.spawner->SpawnedCustomerCount(); ++i)
    names.push_back(scene.spawner->GetCustomerByIndex(i)->GetNode().Name());
  return names;
}

TEST(PassengerTemplates, AreDrawnUniformlyFromTheSeededSource) {
  const std::vector<std::string> first = StartTemplates(7);
  ASSERT_EQ(first.size(), 30u);
  EXPECT_EQ(StartTemplates(7), first) << "the same seed, the same passengers";
  EXPECT_NE(StartTemplates(8), first);
  const std::set<std::string> kinds(first.begin(), first.end());
  EXPECT_EQ(kinds, (std::set<std::string>{"PassengerBlue", "PassengerGreen", "PassengerSand"}));
  for (const std::string& kind : kinds)
    EXPECT_GE(std::count(first.begin(), first.end(), kind), 4) << kind << " is drawn about a third of the time";
}

// Sixty passengers standing in line: the crowd steps none of them, and their frames (the
// walkers' end-of-frame checks, the animators, the states' waits) allocate nothing.
TEST_F(PassengerScene, SixtyQueuedPassengersLeaveTheCrowdAndTheirFramesAllocateNothing) {
  LoadOrFail([](nlohmann::json& scene) { StartOnPlaces(scene, 60); });
  ASSERT_TRUE(RunUntil([this] { return LineStands(); }, 20.0f));
  Frames(kFramesPerSecond);  // the crowd sees them stand
  ASSERT_EQ(Passengers().size(), 60u);
  EXPECT_EQ(navigation.CrowdCount(), 0);
  const long before = AllocationCount();
  Frames(kFramesPerSecond);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(navigation.CrowdCount(), 0);
}

}  // namespace
}  // namespace airport::testing
