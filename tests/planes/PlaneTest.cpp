// The plane record, its turn, its mover and paths, and the state machine's start.
#include <glm/geometric.hpp>

#include "tests/planes/FlightLog.h"

namespace airport::testing {
namespace {

bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }
glm::quat Heading(float yawDegrees) { return EulerToQuat({0, yawDegrees, 0}); }

// The mover's destination as the inspection tools read it.
Node* Destination(const PlaneMover& mover) {
  const ValueInfo* value = ComponentTypeOf<PlaneMover>().FindValue("currentDest");
  ValueScratch scratch;
  return *static_cast<Node* const*>(value->read(mover, scratch));
}

// --- passengers on board ---

TEST_F(PlaneTest, AFullPlaneStillRocksAndTurnsBusyForAnotherPassengerButCountsNoMore) {
  BuildGate();
  Plane& plane = *gate.plane;
  int counted = 0;
  struct Counter {
    int* n;
    void Count() { ++*n; }
  } counter{&counted};
  Connection count = plane.AddCustomerEvent.Connect<&Counter::Count>(&counter);
  Frames(1);
  for (int i = 0; i < 3; ++i) plane.AddCustomerPlane();
  EXPECT_EQ(counted, 3);
  Frames(10);
  plane.AddCustomerPlane();
  EXPECT_EQ(plane.CapacityCounter(), 3);
  EXPECT_EQ(counted, 3) << "no change, no event";
  ClipPlayer& bounce = *gate.skinA[0].bounce;
  Frames(17);
  EXPECT_TRUE(plane.PlaneIsBusy) << "the busy time starts again";
  EXPECT_TRUE(bounce.IsPlaying(PlaneSkin::kBounceClip)) << "the bounce of 0.4 s started again";
  Frames(1);
  EXPECT_FALSE(plane.PlaneIsBusy);
  Frames(6);
  EXPECT_FALSE(bounce.IsPlaying(PlaneSkin::kBounceClip));
}

TEST_F(PlaneTest, BoardingWhileTheBounceStillPlaysStartsItFromItsBeginning) {
  BuildGate();
  Plane& plane = *gate.plane;
  ClipPlayer& bounce = *gate.skinA[0].bounce;
  Frames(1);
  plane.AddCustomerPlane();
  Frames(20);  // 0.4 s bounce, 4 frames to go
  plane.AddCustomerPlane();
  Frames(23);
  EXPECT_TRUE(bounce.IsPlaying(PlaneSkin::kBounceClip));
  Frames(1);
  EXPECT_FALSE(bounce.IsPlaying(PlaneSkin::kBounceClip));
}

TEST_F(PlaneTest, GettingOffAnEmptyPlaneChangesNothing) {
  BuildGate();
  Plane& plane = *gate.plane;
  int counted = 0;
  struct Counter {
    int* n;
    void Count() { ++*n; }
  } counter{&counted};
  Connection count = plane.AddCustomerEvent.Connect<&Counter::Count>(&counter);
  plane.RemoveCustomerPlane();
  EXPECT_EQ(plane.CapacityCounter(), 0);
  EXPECT_EQ(counted, 0);
  plane.AddCustomerPlane();
  plane.RemoveCustomerPlane();
  EXPECT_EQ(plane.CapacityCounter(), 0);
  EXPECT_EQ(counted, 2);
}

TEST_F(PlaneTest, PassengersArrivingTogetherBoardOneEveryThreeTenthsOfASecond) {
  BuildGate();
  Frames(1);
  const std::vector<TestCustomer*> passengers = Board(3);
  Frames(60);
  EXPECT_EQ(passengers[1]->boardedFrame, passengers[0]->boardedFrame + 18);
  EXPECT_EQ(passengers[2]->boardedFrame, passengers[1]->boardedFrame + 18);
  // Seats in the order asked for, each passenger on its own.
  for (std::size_t i = 0; i < passengers.size(); ++i) {
    EXPECT_EQ(passengers[i]->seat, gate.seats[i]);
    EXPECT_EQ(passengers[i]->GetNode().Parent(), gate.seats[i]) << "flies with the plane";
  }
}

// --- the turn ---

// A test owner for the plane's turn, started from a fixed marker so that each step is a known
// fraction of the way.
class Turner final : public Component {
public:
  static constexpr const char* kTypeName = "Turner";
  Routine Turn(Plane& plane, Node& from, Node& to) {
    co_await plane.ReadyRotation(from, to);
    endedAt = GetWorld().FrameCount();
  }
  std::uint64_t endedAt = 0;
};

TEST_F(PlaneTest, TheTurnTakes42StepsAlongItsCurveAndEndsAFrameAfterTheLast) {
  struct Case {
    const char* name;
    Curve curve;
    float (*fraction)(int step);  // of the way after each step
  };
  const Case cases[] = {
      {"linear", Curve::Linear(), [](int k) { return static_cast<float>(k) / 42.0f; }},
      // A curve past 1 is held at the target.
      {"overshooting", Curve({{0, 0, 2, 2}, {1, 2, 2, 2}}), [](int k) { return std::min(2.0f * k / 42.0f, 1.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.SetShared<Store>(&store);
    Node& planeNode = w.CreateNode("Plane");
    auto& plane = planeNode.AddComponent<Plane>();
    plane._animationCurveRotation = c.curve;
    Node& from = w.CreateNode("From");
    from.SetEulerAngles({0, 90, 0});
    Node& to = w.CreateNode("To");
    auto& turner = w.CreateNode("Turner").AddComponent<Turner>();
    w.Spawn(planeNode);
    w.Spawn(from);
    w.Spawn(to);
    w.Spawn(turner.GetNode());
    w.RunFrame(kFrame);
    turner.StartRoutine(turner.Turn(plane, from, to));  // the first step now
    for (int step = 1; step <= 42; ++step) {
      const float expected = 90.0f * (1.0f - c.fraction(step));
      EXPECT_TRUE(SameRotation(planeNode.Rotation(), Heading(expected))) << "step " << step;
      EXPECT_EQ(turner.endedAt, 0u);
      w.RunFrame(kFrame);
    }
    EXPECT_EQ(turner.endedAt, 43u);
  }
}

// --- paths ---

TEST_F(PlaneTest, EachMarkerIsFlownToInOrderWithAFrameAfterArrivalAndTheDesignedSpeedComesBack) {
  GateOptions options;
  options.takeOff = {{-10, 0, 6}, {-10, 4, 20}};
  options.land = {{-10, 4, -20}, {-10, 0, -6}, kParking};
  BuildGate(options);
  // The second take-off marker banks the plane: the plane takes its heading on arrival.
  gate.paths->TakeOffPathList[1]->SetEulerAngles({0, 30, 0});
  FlightLog log(gate);
  Frames(1);
  Board(3);
  std::vector<std::pair<Node*, std::uint64_t>> destinations;
  bool tutorialSlowedIt = false;
  ASSERT_TRUE(RunUntil([&] {
    Node* now = Destination(*gate.mover);
    if (now && (destinations.empty() || destinations.back().first != now)) destinations.push_back({now, Frame()});
    if (now == gate.paths->TakeOffPathList[1] && !tutorialSlowedIt) {
      gate.mover->SetSpeed(3.0f);
      tutorialSlowedIt = true;
    }
    return gate.plane->IsLand;
  }));
  std::vector<Node*> order;
  for (const auto& [marker, frame] : destinations) order.push_back(marker);
  const std::vector<Node*> flown = {gate.paths->TakeOffPathList[0], gate.paths->TakeOffPathList[1],
                                    gate.paths->LandPathList[0], gate.paths->LandPathList[1],
                                    gate.paths->LandPathList[2]};
  EXPECT_EQ(order, flown);
  const std::vector<std::uint64_t> arrivals = log.All("Reached");
  ASSERT_EQ(arrivals.size(), 5u) << log.Dump();
  // Within a path the next marker is given one frame after the arrival.
  EXPECT_EQ(destinations[1].second, arrivals[0] + 1);
  EXPECT_EQ(destinations[3].second, arrivals[2] + 1);
  EXPECT_EQ(destinations[4].second, arrivals[3] + 1);
  EXPECT_TRUE(SameRotation(log.Rotation(arrivals[1]), Heading(30)));
  EXPECT_EQ(gate.mover->moveSpeed, 6.0f) << "the designed speed again, though the tutorial changed it";
  EXPECT_TRUE(gate.mover->IsLand);
}

TEST_F(PlaneTest, EmptyPathsTurnCloseAndLandWithoutFlying) {
  GateOptions options;
  options.takeOff = {};
  options.land = {};
  BuildGate(options);
  FlightLog log(gate);
  Frames(1);
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return gate.plane->IsLand; }));
  const std::uint64_t takeOffState = log.At("TakeOff");
  // Upgrade test, 0.5 s, the turn (42 frames from its first step to its end), the upgrade test,
  // 0.1 s.
  const std::uint64_t landState = takeOffState + 1 + 30 + 42 + 1 + 6;
  EXPECT_EQ(log.At("Land"), landState) << log.Dump();
  // The landing path ends at once: the turn starts in the same frame; then 0.1 s, the upgrade test.
  EXPECT_EQ(log.At("LandEvent"), landState + 42 + 6 + 1);
  EXPECT_EQ(gate.plane->GetNode().Position(), kParking);
  EXPECT_EQ(log.All("Reached").size(), 0u);
  EXPECT_TRUE(gate.mover->IsLand);
  EXPECT_EQ(gate.mover->moveSpeed, 6.0f);
}

// --- the machine ---

TEST_F(PlaneTest, EnablingTheStateManagerAgainStartsNoSecondLoop) {
  BuildGate();
  FlightLog log(gate);
  Frames(1);
  gate.machine->SetEnabled(false);
  gate.machine->SetEnabled(true);
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return log.At("TakeOff") != 0; }));
  Frames(60);
  EXPECT_EQ(log.All("TakeOffEvent").size(), 1u);
  EXPECT_EQ(log.At("Overlap"), 0u) << log.Dump();
}

TEST_F(PlaneTest, TheFlightLeavesFromAndComesBackToItsParkingPlace) {
  BuildGate();
  FlightLog log(gate);
  Frames(1);
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return gate.plane->IsLand; }));
  const std::uint64_t turnedIn = log.At("LandEvent");
  EXPECT_EQ(gate.plane->GetNode().Position(), kParking);
  EXPECT_TRUE(SameRotation(log.Rotation(turnedIn), Heading(90)));
  EXPECT_TRUE(gate.land->HasRoutines());
  // A second flight flies the whole of both paths again.
  MakeClean(*gate.room);
  ASSERT_TRUE(RunUntil([&] { return gate.wait->HasRoutines(); }));
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return log.All("LandEvent").size() == 2; })) << log.Dump();
  EXPECT_EQ(log.All("Reached").size(), 10u);
}

}  // namespace
}  // namespace airport::testing
