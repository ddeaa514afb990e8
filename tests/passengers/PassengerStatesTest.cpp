// A passenger's road from the desk queue to the exit, to the frame where the rules give times:
// the places that may check in, the payment by seat order, boarding one passenger every 0.3 s,
// the seat, the cash thrown from the third passenger off a flight on, and the exit that removes it.
#include <algorithm>

#include "game/gates/PlaneSkin.h"
#include "tests/passengers/PassengerScene.h"

namespace airport::testing {
namespace {

// Records what lands on a pile, and when.
struct PileWatch {
  struct Added {
    std::uint64_t frame;
    float value;
  };
  World* world = nullptr;
  std::vector<Added> added;
  Connection connection;
  void Watch(World& w, StackingManager& pile) {
    world = &w;
    connection = pile.StackableAddEvent.Connect<&PileWatch::OnAdded>(this);
  }
  void OnAdded(Stackable& item) { added.push_back({world->FrameCount(), item.Value}); }
};

TEST_F(PassengerScene, EachCheckInCountsIntoTheRoomAndPaysTheValuesOfItsSeatOrder) {
  LoadOrFail();
  PileWatch paid;
  paid.Watch(world, *pile);
  ASSERT_TRUE(RunUntil([this] { return LineStands(); }, 10.0f));
  StaffTheDesk(1.0f);
  ASSERT_TRUE(RunUntil([this, &paid] { return room->CustomerCounter() == 5 && paid.added.size() == 10; }, 20.0f));

  // The skin gives the passenger counted k-th the values [k, 10k]; its two items are made from the
  // last value down, 0.05 s apart (four frames of 1/64 s).
  std::vector<float> values;
  for (const PileWatch::Added& a : paid.added) values.push_back(a.value);
  EXPECT_EQ(values, (std::vector<float>{10, 1, 20, 2, 30, 3, 40, 4, 50, 5}));
  for (std::size_t i = 0; i < paid.added.size(); i += 2) EXPECT_EQ(paid.added[i + 1].frame - paid.added[i].frame, 4u);

  int checkedIn = 0;
  for (Customer* passenger : Passengers()) {
    if (!passenger->HasCheckedInCheckin) continue;
    ++checkedIn;
    EXPECT_EQ(passenger->m_CurrentRoom, room);
    EXPECT_EQ(passenger->customerArea, "Left");
  }
  EXPECT_EQ(checkedIn, 5);
}

TEST_F(PassengerScene, OnlyThePlacesARoomHoldsCheckInAndThePassengerBehindMovesUpIntoThem) {
  LoadOrFail([](nlohmann::json& scene) {
    Fields(Child(Airport(scene), "Gate1"), "Room")["roomCapacity"] = 3;
  });
  ASSERT_TRUE(RunUntil([this] { return LineStands(); }, 10.0f));
  StaffTheDesk(1.0f);
  ASSERT_TRUE(RunUntil([this] { return desk->CurrentRoom == room; }, 1.0f));
  Customer* fourth = nullptr;
  for (Customer* passenger : Passengers()) {
    const CustomerState_Checking& state = CheckIn(*passenger);
    EXPECT_EQ(state.CanCheckin(), state.m_Index() < 3) << "place " << state.m_Index();
    if (state.m_Index() == 3) fourth = passenger;
  }
  ASSERT_NE(fourth, nullptr);
  ASSERT_TRUE(RunUntil([this] { return queue->lastIndex < 8; }, 5.0f));  // the head checked in and left
  EXPECT_EQ(CheckIn(*fourth).m_Index(), 2);
  EXPECT_TRUE(CheckIn(*fourth).CanCheckin());
  EXPECT_EQ(fourth->humanMover->CurrentDestination.Get(), &CheckIn(*fourth).currentQueuePoint->GetNode());
}

TEST_F(PassengerScene, TwoAtTheGateInOneFrameGetSeatsInTurnAndBoard0_3SecondsApart) {
  LoadOrFail([](nlohmann::json& scene) {
    nlohmann::json& seats = Child(Child(Child(Airport(scene), "Gate1"), "Plane"), "Seats");
    for (auto& seat : seats["children"]) seat["scale"] = {2, 2, 2};
  });
  Frames(1);
  const std::vector<Customer*> pair = AtTheGate(2);
  std::vector<std::uint64_t> boardFrames;
  for (int frame = 0; frame < kFramesPerSecond && boardFrames.size() < 2; ++frame) {
    const int before = plane->CapacityCounter();
    Frames(1);
    if (plane->CapacityCounter() > before) boardFrames.push_back(Now());
  }
  PlaneManager& seats = *plane->m_PlaneManager;
  EXPECT_EQ(pair[0]->m_CurrentSit, seats.FreeStayTransform[0]) << "in the order their routines run";
  EXPECT_EQ(pair[1]->m_CurrentSit, seats.FreeStayTransform[1]);
  ASSERT_EQ(boardFrames.size(), 2u);
  // 0.3 s is 19.2 frames: the busy time ends in the routine step of the 20th frame, where the
  // second passenger finds the plane free.
  EXPECT_EQ(boardFrames[1] - boardFrames[0], 20u);

  Frames(kFramesPerSecond / 2);  // the smoke, 0.1 s, then the seat
  for (Customer* passenger : pair) {
    Node& node = passenger->GetNode();
    EXPECT_EQ(node.Parent(), passenger->m_CurrentSit) << "so that it flies with the plane";
    EXPECT_TRUE(Near(node.Position(), passenger->m_CurrentSit->Position()));
    EXPECT_EQ(node.LocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(passenger->humanMover->IsPlaneMode);
  }

  // Getting off: back on its feet where it sat, at its own scale.
  plane->IsLand = true;
  Frames(3);
  for (Customer* passenger : pair) {
    Node& node = passenger->GetNode();
    EXPECT_EQ(node.Parent(), nullptr);
    EXPECT_EQ(node.LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(passenger->humanMover->IsPlaneMode);
  }
  EXPECT_EQ(plane->CapacityCounter(), 0);
  EXPECT_EQ(room->CustomerCounter(), 0);
  EXPECT_EQ(plane->customerCashIndex, 0) << "set back at the end of the frame they numbered themselves in";
}

struct ThrowCase {
  const char* name;
  int level;
  int itemsEach;   // thrown by each of the three throwers
  int logLines;    // one per thrower whose room level the list does not cover
};

class CashThrow : public PassengerScene, public ::testing::WithParamInterface<ThrowCase> {};

// A room of five whose passengers all land, with CashAmountRoomList [2, 3].
TEST_P(CashThrow, TheFirstTwoOffTheFlightThrowNothingAndTheRestThrowTheirLevelsAmount) {
  const ThrowCase& c = GetParam();
  LoadOrFail([](nlohmann::json& scene) {
    EachPassenger(scene, [](nlohmann::json& customer) {
      customer["CashAmountRoomList"] = {2, 3};
      customer["RoomTPValue"] = 7;
    });
  });
  Frames(1);
  // Only the level that the room reads: this room has the skins of level 0 alone.
  room->m_RoomUpgradeManager->SetLevel(c.level);
  AtTheGate(5);
  ASSERT_TRUE(RunUntil([this] { return plane->IsLand; }, 20.0f));
  Frames(1);  // the flight gets off in this frame...
  EXPECT_EQ(plane->CapacityCounter(), 0);
  Frames(1);  // ...and numbers itself in the next, when the throwers begin
  EXPECT_EQ(plane->customerCashIndex, 0) << "set back at the end of that frame";
  Frames(kFramesPerSecond);  // every item thrown and landed
  const std::vector<Stackable*> thrown = LooseCash();
  EXPECT_EQ(static_cast<int>(thrown.size()), 3 * c.itemsEach);
  const glm::vec3 centre = room->GetNode().Position() + room->_offset;
  const float h = room->_areaSize / 2.0f;
  for (const Stackable* item : thrown) {
    const glm::vec3 at = item->GetNode().Position();
    EXPECT_FLOAT_EQ(item->Value, 7.0f);
    EXPECT_GE(at.x, centre.x - h - 0.2f);
    EXPECT_LE(at.x, centre.x + h + 0.3f);
    EXPECT_GE(at.z, centre.z - h - 1.1f);
    EXPECT_LE(at.z, centre.z + h + 1.1f);
    EXPECT_EQ(item->LocalPos, at);
  }
  EXPECT_EQ(static_cast<int>(log.lines.size()), c.logLines);
}

INSTANTIATE_TEST_SUITE_P(Levels, CashThrow,
                         ::testing::Values(ThrowCase{"NeverUpgraded", 0, 2, 0}, ThrowCase{"UpgradedOnce", 1, 3, 0},
                                           ThrowCase{"BeyondTheList", 2, 0, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

struct WCPaymentCase {
  int amount;
  std::vector<float> values;
};

class WCPayment : public PassengerScene, public ::testing::WithParamInterface<WCPaymentCase> {};

TEST_P(WCPayment, PaysItsAmountOfItemsWorthWCTPValue0_05SecondsApart) {
  LoadOrFail([](nlohmann::json& scene) {
    EachPassenger(scene, [](nlohmann::json& customer) {
      customer["WCCashAmount"] = GetParam().amount;
      customer["WCTPValue"] = 3;
    });
  });
  Frames(2);
  PileWatch paid;
  paid.Watch(world, *pile);
  Customer& passenger = *spawner->GetCustomerByIndex(0);
  const RoutineHandle payment = passenger.StartRoutine(passenger.SpawnCashWC(pile));
  EXPECT_EQ(payment.IsRunning(), GetParam().amount > 0) << "with nothing to pay it ends at once";
  const std::uint64_t start = Now();
  Frames(kFramesPerSecond);
  std::vector<float> values;
  for (const PileWatch::Added& a : paid.added) {
    values.push_back(a.value);
    EXPECT_EQ(a.frame, start + 4 * (values.size() - 1));
  }
  EXPECT_EQ(values, GetParam().values);
  EXPECT_FALSE(payment.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Amounts, WCPayment,
                         ::testing::Values(WCPaymentCase{0, {}}, WCPaymentCase{1, {3}}, WCPaymentCase{2, {3, 3}}));

// As a tool's --call reaches them: the seat routines of a passenger still in the queue refuse.
TEST_F(PassengerScene, TheSeatOperationsOfAPassengerWithoutASeatAreRefusedWithALine) {
  LoadOrFail();
  Frames(2);
  Customer& queued = *spawner->GetCustomerByIndex(0);
  const ComponentType& type = ComponentTypeOf<Customer>();
  for (const char* name : {"PlaneMode", "OffPlaneMode"}) {
    const OperationInfo* operation = type.FindOperation(name);
    ASSERT_NE(operation, nullptr) << name;
    operation->invoke(queued, {});
  }
  Frames(1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Customer Airport/Passengers/" + queued.GetNode().Name() +
                               ": PlaneMode refused, the passenger has no room or seat yet",
                           "Customer Airport/Passengers/" + queued.GetNode().Name() +
                               ": OffPlaneMode refused, the passenger has no room yet",
                       }));
  EXPECT_EQ(queued.GetNode().Parent(), spawner->customerParent);
  EXPECT_EQ(room->CustomerCounter(), 0);
}

// A room unlocked after the start is not among those the scene check sees.
TEST_F(PassengerScene, APassengerOfARoomWithoutAPlaneWaitsAtItsGateAndSaysSo) {
  LoadOrFail();
  Frames(1);
  room->m_Plane = nullptr;
  Customer& passenger = *AtTheGate(1).front();
  Frames(kFramesPerSecond);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Customer Airport/Passengers/PassengerBlue: room Airport/Gate1 has no "
                                                "plane, so the passenger waits at its gate"});
  EXPECT_TRUE(Near(passenger.GetNode().Position(), room->ReachTransform->Position()));
  EXPECT_EQ(passenger.m_CurrentSit, nullptr);
}

TEST_F(PassengerScene, ThrownCashFliesThe0_35SecondsToTheCashAreaAndLandsAfterItsThrowerIsGone) {
  LoadOrFail();
  Frames(1);
  const std::vector<Customer*> flight = AtTheGate(5);
  ASSERT_TRUE(RunUntil([this] { return plane->IsLand; }, 20.0f));
  Frames(2);  // off the plane, then the throws begin
  std::vector<Stackable*> thrown = LooseCash();
  ASSERT_EQ(thrown.size(), 3u) << "the first of each thrower's items, at level 0: one each";
  const glm::vec3 start = thrown[0]->GetNode().Position();
  for (Customer* passenger : flight) world.Destroy(passenger->GetNode());
  // An item takes a step when it is thrown and another at that frame's end; 0.35 s is 22.4
  // frames, so its 23rd step, at the end of the 21st frame after, lands it.
  Frames(20);
  EXPECT_NE(thrown[0]->GetNode().Position(), start);
  const glm::vec3 before = thrown[0]->GetNode().Position();
  Frames(1);
  const glm::vec3 landed = thrown[0]->GetNode().Position();
  EXPECT_NE(landed, before);
  Frames(10);
  EXPECT_EQ(thrown[0]->GetNode().Position(), landed);
  EXPECT_EQ(LooseCash().size(), 3u);
}

TEST_F(PassengerScene, APassengerRemovedAtItsExitLeavesNothingBehindButItsCash) {
  LoadOrFail();
  Frames(1);
  std::vector<Handle<Customer>> start;
  for (int i = 0; i < spawner->SpawnedCustomerCount(); ++i) start.emplace_back(spawner->GetCustomerByIndex(i));
  ASSERT_TRUE(RunUntil([this] { return LineStands(); }, 10.0f));
  StaffTheDesk(0.25f);
  const bool allGone = RunUntil(
      [&start] { return std::none_of(start.begin(), start.end(), [](const Handle<Customer>& h) { return bool(h); }); },
      60.0f);
  ASSERT_TRUE(allGone);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(spawner->GetCustomerByIndex(i), nullptr);
  EXPECT_EQ(static_cast<int>(queue->refreshPointEvent.SubscriberCount()), queue->lastIndex)
      << "the line holds only those who are in it";
  EXPECT_GE(LooseCash().size(), 3u) << "what the first flight threw stays";
  EXPECT_GE(pile->ItemCount(), 10);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  Frames(10 * kFramesPerSecond);  // the next flights go the same way
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
}  // namespace airport::testing
