// The check-in desk's rules, to the frame: the three-passenger gate, one room batch at a time, the
// seats that begin at once and those that wait for the desk, the one shared timer, the worker and
// the hired cashier, and the room reserved next.
//
// Frames are 1/64 s, so a check-in of 1 s is 64 frames. A check-in that begins in the routine step
// of frame B takes its first timing step at once and one more at every end of frame: alone it
// fills the timer at the end of frame B + 62 and completes at the end of frame B + 63, and a
// passenger waiting for the desk begins in frame B + 64.
#include <algorithm>
#include <map>
#include <ostream>

#include "tests/passengers/DeskFixture.h"

namespace airport::testing {
namespace {

using FrameList = std::vector<std::uint64_t>;

// The frames `offsets` after `base`.
FrameList After(std::uint64_t base, const FrameList& offsets) {
  FrameList frames;
  for (std::uint64_t o : offsets) frames.push_back(base + o);
  return frames;
}

FrameList DoneFrames(const std::vector<TestCustomer*>& passengers) {
  FrameList frames;
  for (const TestCustomer* p : passengers) frames.push_back(p->doneFrame);
  return frames;
}

TEST_F(DeskTest, TheFirstCheckInBeginsTwoFramesAfterTheWorkerStepsUp) {
  Room& gate = AddRoom(1, 3);
  Passengers(3);
  Frames(1);  // the room is listed; the three pass the gate together and wait for a seat
  StepIn();
  Frames(1);
  const std::uint64_t stepped = Now();
  EXPECT_TRUE(desk->HasCashier);
  EXPECT_EQ(desk->CurrentRoom, nullptr);  // the room wait has only just seen the worker

  // The room wait went on first, so its attempt comes before the passengers' seat waits: the room
  // is reserved and they find a seat in the same frame.
  Frames(1);
  EXPECT_EQ(desk->CurrentRoom, &gate);
  EXPECT_EQ(desk->checkingCount, 3);
  EXPECT_TRUE(gate.IsReserved());
  EXPECT_EQ(roomManager->BusyRoomList, std::vector<Room*>{&gate});
  EXPECT_TRUE(beginFrames.empty());

  Frames(1);  // the worker wait
  EXPECT_EQ(beginFrames, After(stepped, {2}));
  EXPECT_EQ(desk->checkingCount, 2);
  // All three have the room already; two of them wait for the desk before their time runs.
  for (const TestCustomer* p : passengers) EXPECT_EQ(p->room, &gate);
}

struct DurationCase {
  float duration;
  FrameList begins, completions;  // frames after the first begin
};

void PrintTo(const DurationCase& c, std::ostream* out) { *out << c.duration << " s"; }

class RoomOfThree : public DeskTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(RoomOfThree, ChecksInOneAfterAnotherEachTakingTheDuration) {
  const DurationCase& c = GetParam();
  provider->CashierDuration = c.duration;
  Room& gate = AddRoom(1, 3);
  Passengers(3);
  Frames(1);
  StepIn();
  const std::uint64_t first = RunUntilACheckInBegins();
  ASSERT_NE(first, 0u);
  RunTo(first + 5 * kFramesPerSecond);
  EXPECT_EQ(beginFrames, After(first, c.begins));
  EXPECT_EQ(completeFrames, After(first, c.completions));
  EXPECT_EQ(DoneFrames(passengers), After(first, c.completions));  // in the order they came
  for (const TestCustomer* p : passengers) EXPECT_EQ(p->room, &gate);
  EXPECT_EQ(desk->checkingCount, 0);
  EXPECT_EQ(desk->Timer(), 0.0f);
  EXPECT_EQ(desk->Progress(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, RoomOfThree,
    ::testing::Values(DurationCase{1.0f, {0, 64, 128}, {63, 127, 191}},
                      DurationCase{0.5f, {0, 32, 64}, {31, 63, 95}},
                      // No time: a check-in completes in the step it begins in, so the desk is
                      // free again for the next waiter in that very step.
                      DurationCase{0.0f, {0, 1, 1}, {0, 1, 1}},
                      DurationCase{-1.0f, {0, 1, 1}, {0, 1, 1}}));

TEST_F(DeskTest, ARoomOfFourCompletesAtAHalfOneOneAndAHalfAndTwoAndAHalfDurations) {
  Room& gate = AddRoom(1, 4);
  Room& next = AddRoom(2, 3);
  Passengers(4);
  Frames(1);
  StepIn();
  const std::uint64_t first = RunUntilACheckInBegins();
  ASSERT_NE(first, 0u);
  // Two begin together and fill the one timer at double speed. A completion resets the timer for
  // the one still running, and a waiter begins beside it in the next frame.
  RunTo(first + 95);
  EXPECT_EQ(beginFrames, After(first, {0, 0, 32, 64}));
  EXPECT_EQ(completeFrames, After(first, {31, 63, 95}));
  // The third completion found no seat left: the batch closed while the fourth check-in runs.
  EXPECT_EQ(passengers[3]->doneFrame, 0u);
  EXPECT_EQ(desk->checkingCount, 0);
  RunTo(first + 97);
  EXPECT_EQ(desk->CurrentRoom, &gate);
  RunTo(first + 98);  // the room wait, the worker wait, the attempt
  EXPECT_EQ(desk->CurrentRoom, &next);
  EXPECT_EQ(desk->checkingCount, 3);

  RunTo(first + 5 * kFramesPerSecond);
  EXPECT_EQ(completeFrames, After(first, {31, 63, 95, 159}));  // the last ran alone
  EXPECT_EQ(DoneFrames(passengers), After(first, {31, 63, 95, 159}));
  for (const TestCustomer* p : passengers) EXPECT_EQ(p->room, &gate);
  EXPECT_EQ(desk->CurrentRoom, &next);
  EXPECT_EQ(desk->checkingCount, 3);
}

TEST_F(DeskTest, TwoPassengersInTheLoopNeverBeginAndTheThirdLetsAllThreeThrough) {
  Room& gate = AddRoom(1, 3);
  Passengers(2);
  StepIn();
  Frames(5 * kFramesPerSecond);
  EXPECT_EQ(desk->CurrentRoom, &gate);  // reserved: the worker is there
  EXPECT_EQ(desk->checkingCount, 3);
  EXPECT_TRUE(beginFrames.empty());
  EXPECT_EQ(passengers[0]->room, nullptr);

  Passenger();
  const std::uint64_t arrived = Now();
  RunTo(arrived + 2);
  EXPECT_TRUE(beginFrames.empty());
  RunTo(arrived + 3);  // the gate, the seat wait, the worker wait: a frame each, the three together
  EXPECT_EQ(beginFrames, After(arrived, {3}));
  for (const TestCustomer* p : passengers) EXPECT_EQ(p->room, &gate);
}

TEST_F(DeskTest, AWorkerWhoWalksAwayMidCheckInLeavesTheBegunAndTheWaitingToFinish) {
  AddRoom(1, 3);
  Passengers(3);
  Frames(1);
  StepIn();
  const std::uint64_t first = RunUntilACheckInBegins();
  ASSERT_NE(first, 0u);
  RunTo(first + 9);
  StepOut();
  RunTo(first + 10);
  EXPECT_FALSE(desk->HasCashier);
  RunTo(first + 5 * kFramesPerSecond);
  // The first had begun; the other two had passed the worker wait and only waited for the desk.
  EXPECT_EQ(completeFrames, After(first, {63, 127, 191}));
}

TEST_F(DeskTest, PassengersWhoHaveNotPassedTheWorkerWaitWaitForTheWorkerToComeBack) {
  AddRoom(1, 3);
  Passengers(3);
  Frames(1);
  StepIn();
  RunTo(Now() + 2);  // the room is reserved, and the passengers have passed the seat wait
  StepOut();         // gone before their worker wait is tested
  Frames(2 * kFramesPerSecond);
  EXPECT_TRUE(beginFrames.empty());
  EXPECT_EQ(desk->checkingCount, 3);
  StepIn();
  Frames(1);
  EXPECT_EQ(beginFrames, FrameList{Now()});
}

TEST_F(DeskTest, AHiredCashierKeepsTheDeskWorkingAtItsOwnPaceWithOrWithoutThePlayer) {
  AddRoom(1, 3);
  Room& second = AddRoom(2, 3);
  Node& post = world.CreateNode("Cashier");
  auto& cashier = post.AddComponent<TestCashier>();
  cashier.desk = desk;
  cashier.CashierDuration = 0.5f;
  world.Spawn(post);
  Passengers(3);
  const std::uint64_t first = RunUntilACheckInBegins();  // no player anywhere
  ASSERT_NE(first, 0u);
  RunTo(first + 9);
  StepIn();  // the player steps up mid check-in and stays
  RunTo(first + 5 * kFramesPerSecond);
  EXPECT_EQ(beginFrames, After(first, {0, 32, 64}));
  EXPECT_EQ(completeFrames, After(first, {31, 63, 95}));
  EXPECT_TRUE(desk->HasCashier);
  EXPECT_FLOAT_EQ(desk->duration, 0.5f);  // the cashier's, written at every end of frame

  StepOut();
  Frames(1);
  EXPECT_FALSE(desk->HasCashier);
  EXPECT_EQ(desk->CurrentRoom, &second);  // reserved without the player
  Passengers(3);
  const std::uint64_t again = RunUntilACheckInBegins();
  ASSERT_NE(again, 0u);
  RunTo(again + 5 * kFramesPerSecond);
  EXPECT_EQ(FrameList(beginFrames.begin() + 3, beginFrames.end()), After(again, {0, 32, 64}));
  for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(passengers[i]->room, &second);
}

TEST_F(DeskTest, TheNextRoomReservedIsTheCleanFreeOneWithTheLowestNumber) {
  Room& third = AddRoom(3, 3);
  Room& first = AddRoom(1, 3);
  Room& second = AddRoom(2, 3);
  MakeDirty(second);
  StepIn();
  auto batchGoesTo = [this](Room& expected) {
    const std::size_t from = passengers.size();
    Passengers(3);
    RunTo(Now() + 5 * kFramesPerSecond);
    for (std::size_t i = from; i < passengers.size(); ++i) {
      EXPECT_EQ(passengers[i]->room, &expected) << "passenger " << i;
      EXPECT_NE(passengers[i]->doneFrame, 0u) << "passenger " << i;
    }
  };
  batchGoesTo(first);
  EXPECT_EQ(desk->CurrentRoom, &third);  // the second is dirty
  EXPECT_EQ(roomManager->FreeRoomList, std::vector<Room*>{&second});
  batchGoesTo(third);

  // The first gate's flight is back and the second is cleaned: the lower number goes first.
  first.RemoveCustomer();
  roomManager->LeaveRoom(first);
  second.CurrentSkin()->ResetCleanable();
  batchGoesTo(first);
  EXPECT_EQ(desk->CurrentRoom, &second);  // clean now, and the only one left
}

// A room of four is current, and its seats are gone, while no other room is free: four more
// passengers step into the loop (the queue lets in as many as the current room holds). When the
// room that comes free holds only three, the fourth must not take a seat that is not there.
TEST_F(DeskTest, PassengersBeyondTheSeatsOfASmallerRoomWaitForTheRoomAfterIt) {
  AddRoom(1, 4);
  Passengers(4);
  StepIn();
  RunTo(Now() + 5 * kFramesPerSecond);
  ASSERT_EQ(completeFrames.size(), 4u);
  Passengers(4);
  Frames(kFramesPerSecond);
  EXPECT_EQ(beginFrames.size(), 4u);

  Room& small = AddRoom(2, 3);
  int fewestSeats = desk->checkingCount;
  for (int i = 0; i < 5 * kFramesPerSecond; ++i) {
    Frames(1);
    fewestSeats = std::min(fewestSeats, desk->checkingCount);
  }
  EXPECT_GE(fewestSeats, 0);
  for (std::size_t i = 4; i < 7; ++i) {
    EXPECT_EQ(passengers[i]->room, &small) << "passenger " << i;
    EXPECT_NE(passengers[i]->doneFrame, 0u) << "passenger " << i;
  }
  EXPECT_EQ(passengers[7]->doneFrame, 0u);  // told the room at the seat it did not get, still waiting

  Room& after = AddRoom(3, 3);
  RunTo(Now() + 2 * kFramesPerSecond);
  EXPECT_EQ(passengers[7]->room, &after);
  EXPECT_NE(passengers[7]->doneFrame, 0u);
  EXPECT_EQ(desk->checkingCount, 2);
}

// The desk is worked while the last passenger of a room is still walking up: the first three
// pass the gate and close the batch, and the latecomer enters the loop after them. It must still
// get the room's last seat (with the rules read to the letter it waits for the batch to close, which
// needs its own seat, and the desk stops for good).
TEST_F(DeskTest, ALatePassengerOfABatchStillGetsItsSeatAndTheDeskGoesOn) {
  Room& gate = AddRoom(1, 4);
  Room& next = AddRoom(2, 3);
  Passengers(3);
  StepIn();
  RunTo(Now() + 4 * kFramesPerSecond);
  ASSERT_EQ(completeFrames.size(), 3u);
  EXPECT_EQ(desk->checkingCount, 1);
  EXPECT_EQ(desk->CurrentRoom, &gate);

  Passengers(3);  // the latecomer first, then two of the next room's: together they open the gate
  RunTo(Now() + 4 * kFramesPerSecond);
  EXPECT_EQ(passengers[3]->room, &gate);
  EXPECT_NE(passengers[3]->doneFrame, 0u);
  for (std::size_t i = 4; i < 6; ++i) {
    EXPECT_EQ(passengers[i]->room, &next) << "passenger " << i;
    EXPECT_NE(passengers[i]->doneFrame, 0u) << "passenger " << i;
  }
  EXPECT_EQ(desk->CurrentRoom, &next);
  EXPECT_EQ(desk->checkingCount, 1);
}

// Runs the check-in loop for a passenger record on another node, so that the record can go while
// the loop waits.
struct TestVisitor final : Component {
  static constexpr const char* kTypeName = "TestVisitor";
  DeskManager* desk = nullptr;
  std::uint64_t doneFrame = 0;

  void Enter(CheckingCustomer& record) { StartRoutine(Visit(&record)); }
  Routine Visit(Handle<CheckingCustomer> record) {
    Routine checkIn = desk->CheckingLoop(record);
    co_await checkIn;
    doneFrame = GetWorld().FrameCount();
  }
};

TEST_F(DeskTest, APassengerRecordGoneBeforeItsSeatIsHandedOutTakesNone) {
  AddRoom(1, 3);
  Passengers(2);
  Node& recordNode = world.CreateNode("Record");
  auto& record = recordNode.AddComponent<TestCustomer>();
  world.Spawn(recordNode);
  Node& visitorNode = world.CreateNode("Visitor");
  auto& visitor = visitorNode.AddComponent<TestVisitor>();
  visitor.desk = desk;
  world.Spawn(visitorNode);
  visitor.Enter(record);
  Frames(1);
  StepIn();
  RunTo(Now() + 2);
  StepOut();
  Frames(1);  // all three wait for the worker
  world.Destroy(recordNode);
  Frames(1);
  StepIn();
  Frames(1);
  const std::uint64_t back = Now();
  EXPECT_EQ(visitor.doneFrame, back);  // its loop ended without a seat
  EXPECT_EQ(beginFrames, FrameList{back});
  RunTo(back + 5 * kFramesPerSecond);
  EXPECT_EQ(completeFrames, After(back, {63, 127}));
  EXPECT_EQ(desk->checkingCount, 1);  // the seat is still there for the next passenger
  EXPECT_FALSE(desk->CanCheckin());   // in the batch still open
}

TEST_F(DeskTest, ARandomExitIsAnyMarkerOfTheListAndNoneOfAnEmptyOne) {
  Node* exit = nullptr;
  EXPECT_FALSE(desk->CanGetRandomExit({}, exit));
  EXPECT_EQ(exit, nullptr);

  Node& only = world.CreateNode("Only");
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(desk->CanGetRandomExit({&only}, exit));
    EXPECT_EQ(exit, &only);
  }

  const std::vector<Node*> exits{&world.CreateNode("Left"), &world.CreateNode("Middle"), &world.CreateNode("Right")};
  std::map<Node*, int> picks;
  constexpr int kDraws = 600;
  for (int i = 0; i < kDraws; ++i) {
    ASSERT_TRUE(desk->CanGetRandomExit(exits, exit));
    ++picks[exit];
  }
  ASSERT_EQ(picks.size(), exits.size());  // never anything but the list's own markers
  for (Node* marker : exits) {
    EXPECT_GT(picks[marker], kDraws / 4) << marker->Name();
    EXPECT_LT(picks[marker], kDraws / 2) << marker->Name();
  }
}

}  // namespace
}  // namespace airport::testing
