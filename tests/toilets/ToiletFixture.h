/*
 * Builds a WC room and its stalls in a World that tests advance frame by frame, and gives them
 * stacks of items to bring there. Construction makes a world, its physics and the item templates.
 * Build then wires the room as one tree, spawns it and leaves pointers to its parts in the
 * fixture. Restart swaps the world for a new one over the same store, so it must be followed by
 * another Build before the room's pointers are used again.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "game/gates/RoomManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoom.h"
#include "game/toilets/WCRoomService.h"
#include "game/toilets/WCRoomTrigger.h"
#include "game/toilets/WCServiceAction.h"
#include "game/toilets/WCUnlockerAction.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"

namespace airport::testing {

// A power of two, so that sums of frame times are exact and a timer lands on its frame.
inline constexpr float kFrame = 1.0f / 64.0f;

// One stall as the scene builds it: its signs, door clip, paper stack and delivery zone (2 m
// wide, 4 m in front of the room's origin for each stall index along x).
struct Stall {
  WCRoomService* service = nullptr;
  WCServiceAction* signs = nullptr;
  WCRoomTrigger* zone = nullptr;
  StackingManager* paper = nullptr;  // what was delivered
  ClipPlayer* door = nullptr;
  Node* uiSign = nullptr;
  Node* banned = nullptr;
  Node* ground = nullptr;
  // Stall 1 gets {4, 0, 4}; tests put a carrier's node at this same value to make it stand in the
  // zone.
  glm::vec3 zoneCentre{0.0f};

  // "UISign banned ground", each 1 or 0.
  std::string Signs() const {
    return std::string(uiSign->ActiveSelf() ? "1" : "0") + (banned->ActiveSelf() ? "1" : "0") +
           (ground->ActiveSelf() ? "1" : "0");
  }
};

class ToiletTest : public ::testing::Test {
protected:
  ToiletTest() { Start(); }

  // Builds a WC room of area "Left" with `stalls` stalls, each giving `uses` per refill and starting
  // in service or not, spawns it and runs its first frame.
  void Build(int stalls, int uses, bool startInService = false) {
    // All nodes hang under this one and stay unspawned until the end, so the single Spawn brings
    // the room in with its references already set.
    Node& roomNode = world->CreateNode("WCLeft");
    room = &roomNode.AddComponent<WCRoom>();
    room->WCRoomArea = "Left";
    room->WCRoomKey = "Left";
    room->m_StackingManager = &roomNode.AddComponent<StackingManager>();
    Node& queueNode = world->CreateNode("Queue", &roomNode);
    room->WcWaitingQueue = &queueNode.AddComponent<CustomerWaitingQueue>();
    for (int i = 0; i < 2; ++i)
      room->WcWaitingQueue->QueuePointList.push_back(
          &world->CreateNode("Place" + std::to_string(i), &queueNode).AddComponent<QueuePoint>());
    roomClips = &roomNode.AddComponent<ClipPlayer>();
    roomClips->clips = {Clip("OpenUnlockRoom_anim", 0.5f)};
    Node& managerNode = world->CreateNode("Rooms", &roomNode);
    rooms = &managerNode.AddComponent<RoomManager>();
    unlocker = &roomNode.AddComponent<WCUnlockerAction>();
    unlocker->m_WCRoom = room;
    unlocker->_animation = roomClips;
    unlocker->m_RoomManager = rooms;

    // After a restart the old entries point into the destroyed world. Take a Stall& only after
    // Build, since clearing and refilling the vector invalidates earlier ones.
    stallParts.clear();
    for (int i = 0; i < stalls; ++i) {
      Stall s;
      Node& node = world->CreateNode("Stall" + std::to_string(i), &roomNode);
      node.SetPosition({4.0f * static_cast<float>(i), 0, 0});
      s.service = &node.AddComponent<WCRoomService>();
      s.service->m_WCRoom = room;
      // The index keeps the stalls' saved values apart: behind the room's "Left", stall 0 saves
      // under "LeftCharge0", "LeftAvailable0" and "LeftNeed0". A rebuilt room must repeat these
      // strings to find what the last run stored.
      s.service->WCChargeStr = "Charge" + std::to_string(i);
      s.service->ServiceAvailableStr = "Available" + std::to_string(i);
      s.service->ChargeAmountNeedStr = "Need" + std::to_string(i);
      s.service->WCChargeAmountNeeded = uses;
      s.service->_isServiceAvailable = startInService;
      // Walks the addresses of the four fields so that each gets a node of its own; the stall's
      // check refuses a null marker.
      for (Node** marker : {&s.service->_customerDoorPointEnter, &s.service->_customerReachPoint,
                            &s.service->_customerSitPoint, &s.service->_customerDoorPointExit})
        *marker = &world->CreateNode("Marker", &node);
      s.paper = &node.AddComponent<StackingManager>();
      s.service->m_StackingManager = s.paper;

      Node& door = world->CreateNode("Door", &node);
      s.door = &door.AddComponent<ClipPlayer>();
      s.door->clips = {Clip("WCDoor_anim", 0.8f)};
      s.signs = &node.AddComponent<WCServiceAction>();
      s.signs->m_WCRoomService = s.service;
      s.signs->_animation = s.door;
      s.uiSign = s.signs->UISign = &world->CreateNode("NoPaper", &node);
      s.banned = s.signs->bannedSign = &world->CreateNode("Banned", &node);
      s.ground = s.signs->groundInput = &world->CreateNode("Drop", &node);
      // Signs() thus begins at "000", and a sign that shows later was switched on by the running
      // stall.
      for (Node* sign : {s.uiSign, s.banned, s.ground}) sign->SetActive(false);
      s.service->m_WCServiceAction = s.signs;

      Node& zoneNode = world->CreateNode("Zone", &node);
      s.zoneCentre = {4.0f * static_cast<float>(i), 0, 4};
      zoneNode.SetPosition(s.zoneCentre);
      auto& box = zoneNode.AddComponent<BoxCollider>();
      box.isTrigger = true;
      // Stall 0's zone spans x from -1 to 1 and stall 1's from 3 to 5, so a carrier of radius 0.4
      // at one centre does not touch the next zone.
      box.size = {2, 2, 2};
      s.zone = &zoneNode.AddComponent<WCRoomTrigger>();
      s.zone->m_WcRoomService = s.service;
      s.zone->m_StackingManager = s.paper;
      // Only paper is listed, so cash in a carrier's stack is left alone.
      s.zone->ReqiredItems = {TemplateRef{paperTemplate}};
      // Listed in index order, which the tests of the first free stall rely on.
      room->WCRoomServicesList.push_back(s.service);
      stallParts.push_back(s);
    }
    world->Spawn(roomNode);
    Frames(1);
  }

  // A body with a stack, standing far from every zone until moved, holding `paper` rolls and
  // `cash` notes in that order.
  StackingManager& Carrier(int paper, int cash = 0) {
    Node& node = world->CreateNode("Carrier");
    node.SetPosition(kAway);
    node.AddComponent<Body>().isKinematic = true;
    node.AddComponent<SphereCollider>().radius = 0.4f;
    auto& stack = node.AddComponent<StackingManager>();
    stack._capacity = 20;
    world->Spawn(node);
    // Paper goes in first and lies at the bottom. For cash underneath, ask for Carrier(0, 1) and
    // add the rolls afterwards.
    for (int i = 0; i < paper; ++i) stack.AddStackable(Item(*paperTemplate));
    for (int i = 0; i < cash; ++i) stack.AddStackable(Item(*cashTemplate));
    return stack;
  }
  // The template must have a Stackable: the result of GetComponent is dereferenced unchecked.
  Stackable& Item(const Node& tmpl) {
    return *world->Instantiate(tmpl, kAway, glm::quat(1, 0, 0, 0)).GetComponent<Stackable>();
  }
  static int Count(const StackingManager& stack, const std::string& kind) {
    int n = 0;
    for (const Stackable* item : stack.StackableList()) n += item->StackableType == kind;
    return n;
  }

  // A visit as a passenger makes it: in, the use as it gets up, out.
  static void Visit(Stall& stall, bool leave = true) {
    // The use is counted while the visitor is still inside. With `leave` false the flag stays set,
    // which holds back the out-of-service signs until the test clears it.
    stall.service->_hasCustomer = true;
    stall.service->UsedWC();
    if (leave) stall.service->_hasCustomer = false;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->RunFrame(kFrame);
  }
  // Rounds down to whole frames: 1.5 s gives 96, while 0.3 s is 19.2 frames and gives 19.
  static int FramesOf(float seconds) { return static_cast<int>(seconds / kFrame); }

  // Ends the run and starts another on the same progress store.
  void Restart() {
    // The physics was built on the world and must go before it. The store is left alone, which is
    // what carries progress into the next run.
    physics.reset();
    world.reset();
    Start();
  }

  static AnimationClip Clip(std::string name, float length) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    return clip;
  }

  static constexpr glm::vec3 kAway{-50, 0, -50};

  // Declared before the world, which holds a pointer to it, so it is destroyed after it; the
  // physics, declared last of the three, goes first.
  Store store;
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  // These pointers own nothing: their targets live in the world and die with it. Start renews the
  // two templates, Build the rest.
  Node* paperTemplate = nullptr;
  Node* cashTemplate = nullptr;
  WCRoom* room = nullptr;
  RoomManager* rooms = nullptr;
  WCUnlockerAction* unlocker = nullptr;
  ClipPlayer* roomClips = nullptr;
  std::vector<Stall> stallParts;

private:
  void Start() {
    WorldSettings settings;
    // The fixed step equals the frame time, so a frame advances the simulation by exactly one
    // step.
    settings.fixedStep = kFrame;
    world = std::make_unique<World>(settings);
    world->SetShared<Store>(&store);
    physics = std::make_unique<PhysicsWorld>(*world);
    paperTemplate = &ItemTemplate("Paper");
    cashTemplate = &ItemTemplate("Cash");
  }
  Node& ItemTemplate(const std::string& kind) {
    Node& t = world->CreateTemplate(kind);
    auto& item = t.AddComponent<Stackable>();
    // Count compares this string to tell paper from cash.
    item.StackableType = kind;
    item.Height = 0.2f;
    return t;
  }
};

}  // namespace airport::testing
