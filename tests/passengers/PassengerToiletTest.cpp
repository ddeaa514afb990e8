// The road after the flight: who goes to a WC room and who straight to an exit, the visit from the
// line to the seat and out, the payment, and the passenger's removal at its exit.
#include <algorithm>

#include "game/gates/RoomManager.h"
#include "game/toilets/WCRoom.h"
#include "game/toilets/WCRoomService.h"
#include "tests/passengers/PassengerScene.h"

namespace airport::testing {
namespace {

class PassengerToilet : public PassengerScene {
protected:
  // The gate scene with a WC room of the gate's area (fixtures/wc.json: two stalls, a line of two),
  // still closed; `edit` has its say after.
  void LoadWithWC(const std::function<void(nlohmann::json&)>& edit = {}) {
    LoadOrFail([&edit](nlohmann::json& scene) {
      const nlohmann::json wcScene = ReadJson(AIRPORT_PASSENGER_FIXTURES "/wc.json");
      for (const auto& node : wcScene["nodes"]) Airport(scene)["children"].push_back(node);
      for (const auto& tmpl : wcScene["templates"]) scene["templates"].push_back(tmpl);
      EachPassenger(scene, [](nlohmann::json& customer) {
        customer["WCCashAmount"] = 2;
        customer["WCTPValue"] = 3;
      });
      if (edit) edit(scene);
    });
    wc = world.FindByPath("Airport/WC")->GetComponent<WCRoom>();
    for (WCRoomService* stall : wc->WCRoomServicesList) stalls.push_back(stall);
    rooms = desk->roomManager;
    Frames(1);
  }
  void Open() { rooms->AddWCRoomToList(*wc); }
  void Refill(int stall, int uses) { stalls[static_cast<std::size_t>(stall)]->OnChargeWc(uses); }

  // A passenger of the gate's area just off its flight, where it got off, its toilet decision
  // started; made until one whose wish is `wantsToilet` comes (the wish is drawn at its making).
  Customer& OffTheFlight(bool wantsToilet) {
    while (true) {
      Customer& passenger = MakePassenger(room->ReachTransform->Position());
      passenger.GetNode().GetComponent<CustomerStateManager>()->SetEnabled(false);
      if (passenger.CanChooseWCRoom() != wantsToilet) {
        world.Destroy(passenger.GetNode());
        continue;
      }
      passenger.SetCustomerRoom(*room);
      passenger.HasCheckedInCheckin = true;
      auto& decision = *passenger.GetNode().GetComponent<CustomerState_GetChance>();
      decision.StartRoutine(decision.StateLoop());
      return passenger;
    }
  }
  static CustomerState_WC& Visit(Customer& passenger) { return *passenger.GetNode().GetComponent<CustomerState_WC>(); }
  bool Gone(const Handle<Customer>& passenger) const { return !passenger; }
  // The passenger walks to an exit, not to the WC room.
  static bool HeadsForAnExit(const Customer& passenger) {
    const Node* to = passenger.humanMover->CurrentDestination.Get();
    return to && to == passenger.m_ExitPoint;
  }

  WCRoom* wc = nullptr;
  RoomManager* rooms = nullptr;
  std::vector<WCRoomService*> stalls;
};

struct StraightOutCase {
  const char* name;
  bool wantsToilet;
  bool open;
  int placesTaken;  // of the WC line's two, by others
};

class StraightOut : public PassengerToilet, public ::testing::WithParamInterface<StraightOutCase> {};

TEST_P(StraightOut, APassengerThatFindsNoToiletGoesToAnExitAndIsRemovedThere) {
  const StraightOutCase& c = GetParam();
  LoadWithWC();
  Refill(0, 3);
  Refill(1, 3);
  if (c.open) Open();
  for (int i = 0; i < c.placesTaken; ++i) {
    QueuePoint* place = nullptr;
    ASSERT_TRUE(wc->WcWaitingQueue->CanGetWaitingQueue(place));
  }
  Customer& passenger = OffTheFlight(c.wantsToilet);
  Frames(1);
  EXPECT_EQ(passenger.currentWCRoom, nullptr);
  EXPECT_EQ(wc->WcWaitingQueue->lastIndex, c.placesTaken) << "it took no place in the line";
  const Handle<Customer> handle(&passenger);
  ASSERT_TRUE(RunUntil([&] { return Gone(handle) || HeadsForAnExit(passenger); }, 2.0f));
  ASSERT_TRUE(RunUntil([&] { return Gone(handle); }, 60.0f));
  EXPECT_EQ(wc->m_StackingManager->ItemCount(), 0);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

INSTANTIATE_TEST_SUITE_P(Choices, StraightOut,
                         ::testing::Values(StraightOutCase{"NoOpenRoomOfItsArea", true, false, 0},
                                           StraightOutCase{"ItsRoomsLineIsFull", true, true, 2},
                                           StraightOutCase{"ItWantsNoToiletThoughAllIsFree", false, true, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PassengerToilet, AVisitorQueuesPaysSitsTwoSecondsUsesACharge_AndNothingKeepsItOnceItIsGone) {
  LoadWithWC();
  Refill(0, 3);
  Open();
  Customer& passenger = OffTheFlight(true);
  const Handle<Customer> handle(&passenger);
  Frames(1);
  ASSERT_EQ(passenger.currentWCRoom, wc);
  CustomerState_WC& visit = Visit(passenger);
  EXPECT_EQ(visit.CurrentQueuePoint, wc->WcWaitingQueue->QueuePointList[0]);

  // Seated: inside the stall, frozen, the stall taken and the line left.
  ASSERT_TRUE(RunUntil([&] { return passenger.humanMover->IsPlaneMode; }, 30.0f));
  WCRoomService& stall = *stalls[0];
  EXPECT_EQ(passenger.currentWCRoomService, &stall);
  EXPECT_TRUE(stall._hasCustomer);
  EXPECT_EQ(passenger.GetNode().Parent(), &stall.GetNode());
  EXPECT_TRUE(Near(passenger.GetNode().Position(), stall._customerSitPoint->Position()));
  EXPECT_EQ(wc->WcWaitingQueue->lastIndex, 0);
  EXPECT_EQ(wc->m_StackingManager->ItemCount(), 2);
  for (const Stackable* item : wc->m_StackingManager->StackableList()) EXPECT_FLOAT_EQ(item->Value, 3.0f);

  // 2 s on the seat (128 frames), then up: the charge goes as it gets up.
  const std::uint64_t sat = Now();
  ASSERT_TRUE(RunUntil([&] { return !passenger.humanMover->IsPlaneMode; }, 5.0f));
  EXPECT_NEAR(static_cast<double>(Now() - sat), 128.0, 2.0);
  EXPECT_EQ(stall.WCCharge(), 2);
  EXPECT_EQ(passenger.GetNode().Parent(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return !stall._hasCustomer; }, 10.0f));
  EXPECT_LT(glm::distance(passenger.GetNode().Position(), stall._customerDoorPointExit->Position()), 0.3f)
      << "free once it is out of the door";

  ASSERT_TRUE(RunUntil([&] { return Gone(handle); }, 60.0f));
  EXPECT_EQ(wc->WcWaitingQueue->refreshPointEvent.SubscriberCount(), 0u);
  EXPECT_FALSE(stall._hasCustomer);
  EXPECT_EQ(stall.GetNode().Children().size(), 9u) << "no passenger left under the stall";
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(PassengerToilet, TheFirstInLineTakesTheFirstStallAndTheNextTakesTheSecond) {
  LoadWithWC();
  Refill(0, 3);
  Refill(1, 3);
  Open();
  Customer& first = OffTheFlight(true);
  Frames(1);
  Customer& second = OffTheFlight(true);
  ASSERT_TRUE(RunUntil([&] { return first.humanMover->IsPlaneMode && second.humanMover->IsPlaneMode; }, 30.0f));
  EXPECT_EQ(first.currentWCRoomService, stalls[0]);
  EXPECT_EQ(second.currentWCRoomService, stalls[1]);
}

TEST_F(PassengerToilet, TheLastChargeGoesWithItsVisitorAndTheNextWaitsFirstInLineForPaper) {
  LoadWithWC();
  Refill(0, 1);
  Open();
  Customer& first = OffTheFlight(true);
  Frames(1);
  Customer& second = OffTheFlight(true);
  ASSERT_TRUE(RunUntil([&] { return first.humanMover->IsPlaneMode; }, 30.0f));
  EXPECT_TRUE(stalls[0]->IsServiceAvailable());
  ASSERT_TRUE(RunUntil([&] { return !first.humanMover->IsPlaneMode; }, 5.0f));
  EXPECT_FALSE(stalls[0]->IsServiceAvailable()) << "out of service as its visitor starts to walk out";

  Frames(10 * kFramesPerSecond);
  EXPECT_TRUE(Visit(second).CanCheckin());
  EXPECT_EQ(second.currentWCRoomService, nullptr);
  EXPECT_EQ(wc->m_StackingManager->ItemCount(), 2) << "only the first has paid";
  Refill(0, 1);
  ASSERT_TRUE(RunUntil([&] { return second.humanMover->IsPlaneMode; }, 30.0f));
  EXPECT_EQ(second.currentWCRoomService, stalls[0]);
}

}  // namespace
}  // namespace airport::testing
