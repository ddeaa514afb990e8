// The flight cycle pinned to the frame, in frames of 1/60 s: boarding, the take-off event, the
// state changes, the turns, the paths with their last leg, unloading, and the wait for a clean
// room; and how an upgrade holds the plane.
#include <glm/geometric.hpp>

#include "tests/planes/FlightLog.h"
#include "tests/support/AllocationCounter.h"

namespace airport::testing {
namespace {

constexpr int kBusyFrames = 18;        // 0.3 s
constexpr int kHandOverFrames = 60;    // 1 s from the take-off event to the take-off state
constexpr int kBeforeTurnFrames = 30;  // 0.5 s
constexpr int kTurnSteps = 42;         // 0.7 s
constexpr int kAfterPathFrames = 6;    // 0.1 s
constexpr int kCloseLidFrames = 36;    // 0.6 s after the last passenger got off

bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

glm::quat Heading(float yawDegrees) { return EulerToQuat({0, yawDegrees, 0}); }

TEST_F(PlaneTest, OneFlightToTheFrame) {
  BuildGate();  // capacity 3, parked facing +x, taking off towards +z
  FlightLog log(gate);
  Frames(1);
  const std::vector<TestCustomer*> passengers = Board(3);
  ASSERT_TRUE(RunUntil([&] { return gate.plane->IsLand; })) << log.Dump();
  ASSERT_TRUE(RunUntil([&] { return log.At("Lid CloseLid", log.At("LandEvent")) != 0; })) << log.Dump();
  Frames(200);  // the room stays dirty meanwhile
  const std::uint64_t cleaned = Frame();
  MakeClean(*gate.room);
  Frames(2);
  SCOPED_TRACE(log.Dump());

  // Boarding, one passenger each time the plane is no longer busy.
  const std::uint64_t first = log.At("Count 1");
  EXPECT_EQ(log.At("Count 2"), first + kBusyFrames);
  const std::uint64_t last = log.At("Count 3");
  EXPECT_EQ(last, first + 2 * kBusyFrames);
  EXPECT_EQ(passengers[2]->boardedFrame, last);

  // The wait for a full plane sees the third passenger in the next frame's test, then 0.3 s.
  const std::uint64_t takeOff = log.At("TakeOffEvent");
  EXPECT_EQ(takeOff, last + 1 + kBusyFrames);
  EXPECT_EQ(log.At("TakeOff"), takeOff + kHandOverFrames);

  // The turn: after the upgrade test and 0.5 s, 42 steps, the last one on the take-off heading.
  const std::uint64_t turn = takeOff + kHandOverFrames + 1 + kBeforeTurnFrames;
  EXPECT_TRUE(SameRotation(log.Rotation(turn - 1), Heading(90)));
  EXPECT_FALSE(SameRotation(log.Rotation(turn), Heading(90)));
  EXPECT_TRUE(SameRotation(log.Rotation(turn + kTurnSteps - 1), Heading(0)));
  EXPECT_EQ(log.Position(turn + kTurnSteps), kParking) << "the plane rolls only after its turn";

  // Two take-off markers, then the landing state one frame and 0.1 s after the last.
  const std::vector<std::uint64_t> arrivals = log.All("Reached");
  ASSERT_EQ(arrivals.size(), 5u);
  EXPECT_EQ(log.At("Land"), arrivals[1] + 1 + kAfterPathFrames);

  // The last leg of the landing path, into the parking place, at speed 8; the legs before at the
  // designed 6.
  const float lastLegStep = glm::length(log.Position(arrivals[4] - 5) - log.Position(arrivals[4] - 6));
  const float leg2Step = glm::length(log.Position(arrivals[3] - 5) - log.Position(arrivals[3] - 6));
  EXPECT_NEAR(lastLegStep, 8.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(leg2Step, 6.0f / 60.0f, 1e-4f);
  EXPECT_LT(glm::length(log.Position(arrivals[4]) - kParking), 0.3f) << "arrived within 0.3";
  EXPECT_EQ(gate.mover->moveSpeed, 6.0f);

  // One frame after arriving, the turn into the parking heading; 0.1 s and the upgrade test after
  // it, the landing event: the room gets dirty and the passengers get off together.
  const std::uint64_t parkTurn = arrivals[4] + 1;
  EXPECT_TRUE(SameRotation(log.Rotation(parkTurn + kTurnSteps - 1), Heading(90)));
  const std::uint64_t landed = log.At("LandEvent");
  EXPECT_EQ(landed, parkTurn + kTurnSteps + kAfterPathFrames + 1);
  EXPECT_EQ(log.At("Dirty"), landed);
  EXPECT_EQ(log.Position(landed), kParking) << "the mover holds the last marker";
  for (const TestCustomer* passenger : passengers) EXPECT_EQ(passenger->offFrame, landed + 1);
  EXPECT_EQ(log.At("Count 0"), landed + 1);

  // The lid closes 0.6 s after the last passenger; the plane waits, closed, for the clean room.
  EXPECT_EQ(log.At("Lid CloseLid", landed), landed + 1 + kCloseLidFrames);
  EXPECT_EQ(log.At("Clean"), cleaned + 1);
  EXPECT_EQ(log.At("Wait", landed), cleaned + 1);
  EXPECT_FALSE(gate.plane->IsLand);
  EXPECT_EQ(gate.paths->TakeOffIndex, 0);
  EXPECT_EQ(gate.paths->LandIndex, 0);
  EXPECT_EQ(log.At("Overlap"), 0u) << "one state loop at a time";
}

// What the flight shows on the skin, moment by moment.
TEST_F(PlaneTest, TheSkinShowsEachMomentOfTheFlight) {
  BuildGate();
  FlightLog log(gate);
  Frames(1);
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return gate.plane->IsLand; }));
  ASSERT_TRUE(RunUntil([&] { return log.At("Lid CloseLid", log.At("LandEvent")) != 0; }));
  MakeClean(*gate.room);
  Frames(2);
  SCOPED_TRACE(log.Dump());

  const std::uint64_t takeOff = log.At("TakeOffEvent"), landed = log.At("LandEvent"), clean = log.At("Clean");
  struct Moment {
    const char* what;
    std::uint64_t frame;
  };
  const Moment moments[] = {
      // waiting for passengers
      {"Lid OpenLid", 1},
      {"Blade slow", 1},
      {"Steam off", 1},
      // the take-off event
      {"Lid CloseLid", takeOff},
      {"Blade fast", takeOff},
      {"Steam strong", takeOff},
      // the landing event
      {"Lid OpenLid", landed},
      {"Blade none", landed},
      {"Steam off", landed},
      // 0.6 s after the last passenger got off
      {"Lid CloseLid", landed + 1 + kCloseLidFrames},
      // the room clean again, and waiting for the next passengers
      {"Blade slow", clean},
      {"Steam weak", clean},
      {"Lid OpenLid", clean},
  };
  std::uint64_t previous = 1;  // each moment is looked for from the one before on
  for (const Moment& m : moments) {
    EXPECT_EQ(log.At(m.what, previous - 1), m.frame) << m.what;
    previous = m.frame;
  }
}

// An upgrade holds the plane where it stands in the cycle; its end lets it go on.
TEST_F(PlaneTest, AnUpgradeHoldsAFullPlaneAtTheGate) {
  BuildGate();
  FlightLog log(gate);
  Frames(1);
  gate.room->IsUpgrade = true;
  Board(3);
  Frames(300);
  EXPECT_EQ(gate.plane->CapacityCounter(), 3);
  EXPECT_EQ(log.At("TakeOffEvent"), 0u);
  const std::uint64_t released = Frame();
  gate.room->IsUpgrade = false;
  Frames(30);
  EXPECT_EQ(log.At("TakeOffEvent"), released + 1 + kBusyFrames);
}

TEST_F(PlaneTest, AnUpgradeDuringTheFlightHoldsThePassengersOnBoardAfterTheParkingTurn) {
  BuildGate();
  FlightLog log(gate);
  Frames(1);
  const std::vector<TestCustomer*> passengers = Board(3);
  ASSERT_TRUE(RunUntil([&] { return log.At("Land") != 0; }));
  gate.room->IsUpgrade = true;
  ASSERT_TRUE(RunUntil([&] { return log.All("Reached").size() == 5; }));
  const std::uint64_t parked = log.All("Reached").back();
  Frames(300);
  EXPECT_EQ(log.At("LandEvent"), 0u) << log.Dump();
  EXPECT_EQ(gate.plane->CapacityCounter(), 3);
  EXPECT_TRUE(SameRotation(log.Rotation(parked + kTurnSteps), Heading(90))) << "turned, then held";
  EXPECT_EQ(log.At("Lid OpenLid", log.At("TakeOffEvent")), 0u) << "held closed";
  const std::uint64_t released = Frame();
  gate.room->IsUpgrade = false;
  Frames(2);
  EXPECT_EQ(log.At("LandEvent"), released + 1);
  EXPECT_EQ(passengers[0]->offFrame, released + 2);
}

TEST_F(PlaneTest, AnUpgradeBeforeTheTakeOffStateHoldsItBeforeItsTurn) {
  BuildGate();
  FlightLog log(gate);
  Frames(1);
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return log.At("TakeOffEvent") != 0; }));
  gate.room->IsUpgrade = true;
  Frames(200);
  EXPECT_NE(log.At("TakeOff"), 0u);
  EXPECT_TRUE(SameRotation(gate.plane->GetNode().Rotation(), Heading(90))) << "no turn during the upgrade";
  const std::uint64_t released = Frame();
  gate.room->IsUpgrade = false;
  Frames(kBeforeTurnFrames + 2);
  EXPECT_TRUE(SameRotation(log.Rotation(released + kBeforeTurnFrames), Heading(90)));
  EXPECT_FALSE(SameRotation(log.Rotation(released + 1 + kBeforeTurnFrames), Heading(90)));
}

// The room cleaned while the passengers still get off: the lid still closes 0.6 s after the last,
// and the plane goes on at the next frame.
TEST_F(PlaneTest, ARoomCleanedDuringUnloadingLetsThePlaneGoOnRightAfterTheLidCloses) {
  BuildGate();
  FlightLog log(gate);
  Frames(1);
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return gate.plane->IsLand; }));
  MakeClean(*gate.room);
  Frames(kCloseLidFrames + 5);
  const std::uint64_t closed = log.At("Lid CloseLid", log.At("LandEvent"));
  EXPECT_EQ(closed, log.At("LandEvent") + 1 + kCloseLidFrames);
  EXPECT_EQ(log.At("Clean"), closed + 1);
  EXPECT_EQ(log.At("Wait", closed), closed + 1);
}

TEST_F(PlaneTest, ARoomNeverCleanedKeepsThePlaneClosedAtTheGate) {
  BuildGate();
  FlightLog log(gate);
  Frames(1);
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return gate.plane->IsLand; }));
  Frames(3000);
  EXPECT_EQ(log.At("Clean"), 0u);
  EXPECT_EQ(log.All("Wait").size(), 1u);
  EXPECT_TRUE(gate.land->HasRoutines());
  EXPECT_TRUE(gate.manager->CurrentPlaneSkin->planeLidAnimation->IsPlaying(PlaneSkin::kCloseLidClip));
  Board(3);
  Frames(100);
  EXPECT_EQ(gate.plane->CapacityCounter(), 0) << "no one boards a plane still waiting for its room";
}

}  // namespace
}  // namespace airport::testing

namespace airport::testing {
namespace {

// Once under way, a flight's frames allocate nothing: the mover's step, the state's wait, the
// blades' clip and the steam all run on what they hold already.
TEST_F(PlaneTest, AFlightUnderWayAllocatesNothingFrameByFrame) {
  BuildGate();
  FlightLog log(gate);
  Frames(1);
  Board(3);
  ASSERT_TRUE(RunUntil([&] { return log.All("Reached").size() == 1; }));
  Frames(10);
  const long before = AllocationCount();
  Frames(120);  // on the way to the second marker, 24 m at 6 m/s
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(log.All("Reached").size(), 1u) << "still between the markers";
  EXPECT_TRUE(gate.skinA[0].steam[0]->IsEmitting());
}

}  // namespace
}  // namespace airport::testing
