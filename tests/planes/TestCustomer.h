#pragma once

#include <cstdint>

#include "game/gates/Plane.h"
#include "game/gates/PlaneEffectManager.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "platform/core/World.h"

namespace airport::testing {

// A passenger at the gate as the plane meets one, through the operations the passenger's flight
// state and record use: it asks for a seat every frame, boards once the plane is not busy, puffs
// the smoke at the gate, sits, and gets off once the plane is back and open.
class TestCustomer final : public Component {
public:
  static constexpr const char* kTypeName = "TestCustomer";

  Routine OnPlane() {
    Plane& plane = *room->m_Plane;
    PlaneManager& seats = *plane.m_PlaneManager;
    co_await WaitUntil([this, &seats] { return seats.CurrentPlaneSkin && seats.GetStayTransform(seat); });
    co_await WaitUntil([&plane] { return !plane.PlaneIsBusy; });
    plane.AddCustomerPlane();
    boardedFrame = GetWorld().FrameCount();
    co_await plane.PlaneEffectManager().BurstPlaneSmoke(room->ReachTransform->Position());
    co_await Seconds{0.1f};
    GetNode().SetPosition(seat->Position());
    GetNode().SetParent(seat);
    co_await EndOfFrame{};
    co_await WaitUntil([&plane] { return plane.IsLand; });
    GetNode().SetParent(nullptr);
    seats.LeaveStayTransform();
    plane.RemoveCustomerPlane();
    room->RemoveCustomer();
    if (rooms) rooms->LeaveRoom(*room);
    offFrame = GetWorld().FrameCount();
    co_await NextFrame{};
  }

  Room* room = nullptr;
  RoomManager* rooms = nullptr;
  Node* seat = nullptr;
  std::uint64_t boardedFrame = 0;
  std::uint64_t offFrame = 0;
};

}  // namespace airport::testing
