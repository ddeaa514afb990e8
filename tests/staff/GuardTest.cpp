// A hired guard at the car desk (fixtures/guard.json), with cars that wait at the desk as a car's
// check-in state does: it rests while the parking is closed, and once at its post serves cars
// with nobody in the desk's zone, 2.5 s each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/RegisterGameTypes.h"
#include "game/agents/HumanMover.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/cars/CarMover.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Store.h"
#include "tests/support/AllocationCounter.h"

namespace airport::testing {
namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr int kFramesPerSecond = 64;

// A car at the desk: it has pulled up, and runs the desk's check-in as its state would.
struct TestCar final : Component {
  static constexpr const char* kTypeName = "TestCar";
  CarCheckingDesk* desk = nullptr;
  std::uint64_t doneFrame = 0;  // 0 while its check-in has not ended

  void Arrive() { StartRoutine(Visit()); }
  Routine Visit() {
    Routine checkIn = desk->CheckInLoop(GetNode().GetComponent<CarMover>());
    co_await checkIn;
    doneFrame = GetWorld().FrameCount();
  }
};

class HiredGuard : public ::testing::Test {
protected:
  void SetUp() override {
    world.SetShared<Store>(&store);
    RegisterAnimTypes(registry);
    RegisterFxTypes(registry);
    RegisterNavTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterGameTypes(registry);
    const SceneLoadResult loaded = LoadSceneFile(world, registry, AIRPORT_STAFF_FIXTURES "/guard.json");
    ASSERT_EQ(loaded.error, "");
    SpawnScene(world, loaded.scene);
    desk = world.FindByPath("Airport/CarDesk")->GetComponent<CarCheckingDesk>();
    guard = world.FindByPath("Airport/Guard");
    walker = guard->GetComponent<HumanMover>();
    begun_ = desk->BeforeCheckingEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<HiredGuard*>(self);
      test.beginFrame = test.world.FrameCount();
    });
  }

  TestCar& Car() {
    Node& node = world.CreateNode("Car");
    node.SetPosition(world.FindByPath("Airport/CarDesk/Queue/Place0")->Position());
    CarMover& mover = node.AddComponent<CarMover>();
    TestCar& car = node.AddComponent<TestCar>();
    car.desk = desk;
    world.Spawn(node);
    mover.IsReached = true;
    car.Arrive();
    return car;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(kFrame);
  }
  template <typename Done>
  bool RunUntil(Done done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond) && !done(); ++i) Frames(1);
    return done();
  }
  float DistanceTo(const char* marker) const {
    const glm::vec3 d = guard->Position() - world.FindByPath(marker)->Position();
    return std::hypot(d.x, d.z);
  }

  Store store;
  World world{WorldSettings{kFrame}};
  PhysicsWorld physics{world};
  Navigation navigation{world};
  ComponentRegistry registry;
  CarCheckingDesk* desk = nullptr;
  Node* guard = nullptr;
  HumanMover* walker = nullptr;
  std::uint64_t beginFrame = 0;

private:
  Connection begun_;
};

TEST_F(HiredGuard, RestsWhileTheParkingIsClosedAndTheDeskServesNobody) {
  TestCar& car = Car();
  Frames(15 * kFramesPerSecond);
  EXPECT_LT(DistanceTo("Airport/GuardRest"), 0.3f);
  EXPECT_FALSE(desk->HasCashierAI);
  EXPECT_EQ(desk->checkInTimer, 0.0f);
  EXPECT_EQ(car.doneFrame, 0u);
}

TEST_F(HiredGuard, OnceAtItsPostServesCarsWithNobodyInTheZoneAtItsOwnDuration) {
  Frames(kFramesPerSecond);
  world.FindByPath("Airport/Parking")->SetActive(true);
  ASSERT_TRUE(RunUntil([this] { return desk->HasCashierAI; }, 30.0f));
  EXPECT_LT(DistanceTo("Airport/GuardPost"), 0.3f);
  EXPECT_FLOAT_EQ(desk->checkInDur, 2.5f);

  TestCar& car = Car();
  ASSERT_TRUE(RunUntil([this] { return beginFrame != 0; }, 2.0f));
  Frames(3 * kFramesPerSecond);
  EXPECT_FALSE(desk->HasCashier);
  // 160 timer steps of 1/64 s reach 2.5 s, the first as the check-in begins and one at every end
  // of frame; the loop sees the timer full at the end of the frame after the last.
  EXPECT_EQ(car.doneFrame - beginFrame, 159u);
}

TEST_F(HiredGuard, ServingAllocatesNothingFrameByFrame) {
  world.FindByPath("Airport/Parking")->SetActive(true);
  ASSERT_TRUE(RunUntil([this] { return desk->HasCashierAI; }, 30.0f));
  Car();
  Frames(2);  // the car's check-in has begun
  const long before = AllocationCount();
  Frames(kFramesPerSecond);
  EXPECT_EQ(AllocationCount(), before);
}

}  // namespace
}  // namespace airport::testing
