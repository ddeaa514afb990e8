#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "game/cars/Car.h"
#include "game/cars/CarCheckingDesk.h"
#include "game/cars/CarCheckingTrigger.h"
#include "game/cars/CarCheckingUI.h"
#include "game/cars/CarMover.h"
#include "game/cars/CarSpawnerManager.h"
#include "game/cars/CarStates.h"
#include "game/passengers/CashierProvider.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/anim/ClipPlayer.h"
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

// A car road along z: cars appear at z = -20 and drive at 10 m/s up to the queue, whose places lie
// 5 m apart from the desk's at the origin; the exit is 10 m past the desk. The desk has its cash
// stack, parking clips, zone and bar; the player stands away from the zone. The spawner starts at
// the first frame, which has not run yet.
class CarDeskTest : public ::testing::Test {
protected:
  explicit CarDeskTest(int places = 3) {
    world.SetShared<Store>(&store);

    Node& deskNode = world.CreateNode("CarDesk");
    desk = &deskNode.AddComponent<CarCheckingDesk>();
    Node& queueNode = world.CreateNode("Queue", &deskNode);
    queue = &queueNode.AddComponent<CustomerWaitingQueue>();
    for (int i = 0; i < places; ++i) {
      Node& place = world.CreateNode("Place" + std::to_string(i), &queueNode);
      place.SetLocalPosition({0, 0, -5.0f * static_cast<float>(i)});
      queue->QueuePointList.push_back(&place.AddComponent<QueuePoint>());
    }
    desk->carWaitingQueue = queue;
    cashStack = &world.CreateNode("CashStack", &deskNode).AddComponent<StackingManager>();
    cashStack->_capacity = 100;
    desk->cashStackingManager = cashStack;
    parking = &world.CreateNode("Parking", &deskNode).AddComponent<ClipPlayer>();
    parking->clips = {Clip("OpenParking_anim"), Clip("CloseParking_anim")};
    desk->parkingAnimation = parking;

    Node& zoneNode = world.CreateNode("Zone", &deskNode);
    zoneNode.SetPosition(kAtDesk);
    auto& box = zoneNode.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    zoneNode.AddComponent<CarCheckingTrigger>().checkingDesk = desk;
    bar = &world.CreateNode("Bar", &deskNode).AddComponent<FillImage>();
    bar->SetFillAmount(0.0f);
    auto& ui = deskNode.AddComponent<CarCheckingUI>();
    ui.checkingDesk = desk;
    ui.fillBarProgress = bar;

    Node& spawnerNode = world.CreateNode("Cars", &deskNode);
    spawner = &spawnerNode.AddComponent<CarSpawnerManager>();
    spawner->carCheckingDesk = desk;
    spawner->carSP = &Marker("Spawn", {0, 0, -20}, spawnerNode);
    exit = &Marker("Exit", {0, 0, 10}, spawnerNode);
    spawner->ExitPoint = exit;
    spawner->carParent = &spawnerNode;
    spawner->carTemplateList = {TemplateRef{&CarTemplate()}};
    world.Spawn(deskNode);

    player = &world.CreateNode("Player");
    player->SetPosition(kAway);
    player->AddComponent<Body>().isKinematic = true;
    player->AddComponent<SphereCollider>().radius = 0.4f;
    provider = &player->AddComponent<CashierProvider>();
    provider->ParkingCashierDur = 2.0f;
    world.Spawn(*player);

    spawned_ = spawner->CarSpawnEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<CarDeskTest*>(self);
      test.spawnFrames.push_back(test.world.FrameCount());
    });
    began_ = desk->BeforeCheckingEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<CarDeskTest*>(self);
      test.beginFrames.push_back(test.world.FrameCount());
    });
    completed_ = desk->AfterCheckingEvent.Connect(this, [](void* self) {
      auto& test = *static_cast<CarDeskTest*>(self);
      test.completeFrames.push_back(test.world.FrameCount());
    });
  }

  // The live cars, in the order they were made.
  std::vector<Car*> Cars() const {
    std::vector<Car*> cars;
    for (Node* child : spawner->GetNode().Children())
      if (Car* car = child->GetComponent<Car>(); car && !child->IsDestroyed()) cars.push_back(car);
    return cars;
  }
  int PlaceOf(const Car& car) const {
    return queue->GetMyIndexInQueue(car.GetNode().GetComponent<CarState_Checking>()->CurrentQueuePoint);
  }

  // The zone hears the player at the next frame's physics step.
  void StepIn() { player->SetPosition(kAtDesk); }
  void StepOut() { player->SetPosition(kAway); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(kFrame);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * kFramesPerSecond)); }
  std::uint64_t Now() const { return world.FrameCount(); }

  static AnimationClip Clip(std::string name) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = 0.5f;
    return clip;
  }

  static constexpr glm::vec3 kAway{20, 0, 0};
  static constexpr glm::vec3 kAtDesk{2, 0, 0};  // beside the car at the desk

  Store store;
  World world{WorldSettings{kFrame}};
  PhysicsWorld physics{world};
  CarCheckingDesk* desk = nullptr;
  CustomerWaitingQueue* queue = nullptr;
  StackingManager* cashStack = nullptr;
  ClipPlayer* parking = nullptr;
  FillImage* bar = nullptr;
  CarSpawnerManager* spawner = nullptr;
  Node* exit = nullptr;
  Node* player = nullptr;
  CashierProvider* provider = nullptr;
  Car* carTemplate = nullptr;
  // The frames in which cars were made and check-ins began and completed, in order.
  std::vector<std::uint64_t> spawnFrames, beginFrames, completeFrames;

private:
  Node& Marker(const char* name, glm::vec3 at, Node& parent) {
    Node& node = world.CreateNode(name, &parent);
    node.SetPosition(at);
    return node;
  }

  // A car that leaves 4 items of 5.
  Node& CarTemplate() {
    Node& cash = world.CreateTemplate("Cash");
    cash.AddComponent<Stackable>().StackableType = "Cash";
    Node& tmpl = world.CreateTemplate("Car");
    carTemplate = &tmpl.AddComponent<Car>();
    carTemplate->cashTemplate = TemplateRef{&cash};
    carTemplate->cashAmount = 4.0f;
    carTemplate->cashValue = 5.0f;
    auto& mover = tmpl.AddComponent<CarMover>();
    mover._carSpeed = 10.0f;
    auto& state = tmpl.AddComponent<CarState_Checking>();
    state.m_Car = carTemplate;
    state.m_CarMover = &mover;
    tmpl.AddComponent<CarStateManager>().InitialState = &state;
    return tmpl;
  }

  Connection spawned_, began_, completed_;
};

}  // namespace airport::testing
