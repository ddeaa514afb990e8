#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "game/cleaning/Cleanable.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/CashierProvider.h"
#include "game/passengers/CheckingCustomer.h"
#include "game/passengers/CheckingTrigger.h"
#include "game/passengers/CheckingUI.h"
#include "game/passengers/DeskManager.h"
#include "game/stacking/DeskCashAreaManager.h"
#include "game/stacking/StackingManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"

namespace airport::testing {

// A power of two, so that sums of frame times are exact and a timer lands on its frame.
inline constexpr float kFrame = 1.0f / 64.0f;
inline constexpr int kFramesPerSecond = 64;

// A passenger as far as the desk sees it. Like the passenger's check-in state it runs the check-in
// loop nested in a routine of its own and goes on when the loop ends; it notes its room and the
// frame in which its check-in ended.
struct TestCustomer final : CheckingCustomer {
  static constexpr const char* kTypeName = "TestCustomer";
  DeskManager* desk = nullptr;
  Room* room = nullptr;
  std::uint64_t doneFrame = 0;  // 0 while its check-in has not ended

  void SetCustomerRoom(Room& assigned) override { room = &assigned; }
  void Enter() { StartRoutine(Visit()); }
  Routine Visit() {
    Routine checkIn = desk->CheckingLoop(this);
    co_await checkIn;
    doneFrame = GetWorld().FrameCount();
  }
};

// A hired cashier at its post, as it serves: every end of frame it marks the desk worked and
// writes its own check-in time.
struct TestCashier final : Component {
  static constexpr const char* kTypeName = "TestCashier";
  DeskManager* desk = nullptr;
  float CashierDuration = 0.5f;

  void OnFirstFrame() override { StartRoutine(Serve()); }
  Routine Serve() {
    while (true) {
      desk->HasCashierAI = true;
      desk->duration = CashierDuration;
      co_await EndOfFrame{};
    }
  }
};

// A desk with a queue of eight places, its cash pile, its zone and progress display, a room
// manager with no rooms yet, and the player standing away from the zone. The first frame has run.
class DeskTest : public ::testing::Test {
protected:
  DeskTest() {
    world.SetShared<Store>(&store);

    Node& rooms = world.CreateNode("Rooms");
    roomManager = &rooms.AddComponent<RoomManager>();
    world.Spawn(rooms);

    Node& deskNode = world.CreateNode("Desk");
    desk = &deskNode.AddComponent<DeskManager>();
    desk->roomManager = roomManager;
    Node& queueNode = world.CreateNode("Queue", &deskNode);
    queue = &queueNode.AddComponent<CustomerWaitingQueue>();
    for (int i = 0; i < 8; ++i) {
      Node& place = world.CreateNode("Place" + std::to_string(i), &queueNode);
      place.SetLocalPosition({0, 0, -1.0f - static_cast<float>(i)});
      queue->QueuePointList.push_back(&place.AddComponent<QueuePoint>());
    }
    desk->waitingQueue = queue;
    Node& pile = world.CreateNode("CashPile", &deskNode);
    auto& area = pile.AddComponent<DeskCashAreaManager>();
    area.m_StackingManager = &pile.AddComponent<StackingManager>();
    desk->deskCashArea = &area;

    Node& zoneNode = world.CreateNode("Zone", &deskNode);
    auto& box = zoneNode.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    zone = &zoneNode.AddComponent<CheckingTrigger>();
    zone->m_DeskManager = desk;

    Node& bar = world.CreateNode("Bar", &deskNode);
    progressBar = &bar.AddComponent<FillImage>();
    progressBar->SetFillAmount(0.0f);
    groundPanel = &world.CreateNode("GroundPanel", &zoneNode);
    ui = &deskNode.AddComponent<CheckingUI>();
    ui->_animationCurve = Curve::Linear();
    ui->m_DeskManager = desk;
    ui->m_ChekingTrigger = zone;
    ui->progressBar = progressBar;
    ui->groundUIPanelTf = groundPanel;
    world.Spawn(deskNode);

    player = &world.CreateNode("Player");
    player->SetPosition(kAway);
    player->AddComponent<Body>().isKinematic = true;
    player->AddComponent<SphereCollider>().radius = 0.4f;
    provider = &player->AddComponent<CashierProvider>();
    provider->CashierDuration = 1.0f;
    world.Spawn(*player);

    began_ = desk->BeforeCheckingEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<DeskTest*>(self);
      test.beginFrames.push_back(test.world.FrameCount());
    });
    completed_ = desk->AfterCheckingEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<DeskTest*>(self);
      test.completeFrames.push_back(test.world.FrameCount());
    });
    Frames(1);
  }

  // A clean room of its own skin with one spot, appended to the free list as an unlock does.
  Room& AddRoom(int number, int capacity) {
    Node& node = world.CreateNode("Room" + std::to_string(number));
    auto& room = node.AddComponent<Room>();
    room.RoomNumber = number;
    room.RoomKey = "Gate" + std::to_string(number);
    room.roomCapacity = capacity;
    room.cashAreaTf = &world.CreateNode("CashArea", &node);
    room.ReachTransform = &world.CreateNode("Reach", &node);
    Node& skinNode = world.CreateNode("Skin", &node);
    auto& skin = skinNode.AddComponent<SkinManager>();
    skin.m_Room = &room;
    skin.CleanableList.push_back(&world.CreateNode("Seats", &skinNode).AddComponent<Cleanable>());
    room.SetCurrentSkin(skin);
    world.Spawn(node);
    roomManager->AddRoomToList(room);
    return room;
  }
  // As the landing does: every spot of the room's skin gets dirty.
  static void MakeDirty(Room& room) { room.DirtyRoomEvent.Invoke(); }

  // A passenger made and entering the check-in loop now, between frames.
  TestCustomer& Passenger() {
    Node& node = world.CreateNode("Passenger" + std::to_string(passengers.size()));
    auto& passenger = node.AddComponent<TestCustomer>();
    passenger.desk = desk;
    world.Spawn(node);
    passengers.push_back(&passenger);
    passenger.Enter();
    return passenger;
  }
  void Passengers(int count) {
    for (int i = 0; i < count; ++i) Passenger();
  }

  // The zone hears the player at the next frame's physics step.
  void StepIn() { player->SetPosition(kAtDesk); }
  void StepOut() { player->SetPosition(kAway); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(kFrame);
  }
  // Runs until a check-in begins, a second at most; its frame, or 0 when none began.
  std::uint64_t RunUntilACheckInBegins() {
    const std::size_t before = beginFrames.size();
    for (int i = 0; i < kFramesPerSecond && beginFrames.size() == before; ++i) Frames(1);
    return beginFrames.size() > before ? beginFrames[before] : 0;
  }
  // Runs frames up to and including frame `frame`.
  void RunTo(std::uint64_t frame) {
    while (world.FrameCount() < frame) world.RunFrame(kFrame);
  }
  std::uint64_t Now() const { return world.FrameCount(); }

  static constexpr glm::vec3 kAway{20, 0, 0};
  static constexpr glm::vec3 kAtDesk{0, 0, 0};

  Store store;
  World world{WorldSettings{kFrame}};
  PhysicsWorld physics{world};
  RoomManager* roomManager = nullptr;
  DeskManager* desk = nullptr;
  CustomerWaitingQueue* queue = nullptr;
  CheckingTrigger* zone = nullptr;
  CheckingUI* ui = nullptr;
  FillImage* progressBar = nullptr;
  Node* groundPanel = nullptr;
  Node* player = nullptr;
  CashierProvider* provider = nullptr;
  std::vector<TestCustomer*> passengers;
  // The frames in which check-ins began and completed, in order.
  std::vector<std::uint64_t> beginFrames, completeFrames;

private:
  Connection began_, completed_;
};

}  // namespace airport::testing
