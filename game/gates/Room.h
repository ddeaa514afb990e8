#pragma once

#include <glm/vec3.hpp>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Plane;
class PlanePathManager;
class RoomUpgradeManager;
class RoomXPManager;
class SkinManager;

// One gate: the unit the check-in desk fills. The desk reserves it, counts in one passenger per
// completed check-in, and each passenger leaving the plane counts out; the room is free again when
// the last one has left. Its current skin holds the spots that the landing makes dirty.
//
// Nothing of a room is stored: every run starts with all rooms unreserved and empty.
class Room final : public Component {
public:
  static constexpr const char* kTypeName = "Room";
  static void Describe(TypeBuilder<Room>& t);

  // --- reservation and passengers ---
  void Reserve();
  void AddCustomer();
  // Counts one passenger out; at 0 or less the room is free again (said again when already free).
  void RemoveCustomer();
  int CustomerCounter() const { return customerCounter_; }
  bool IsReserved() const { return isReserved_; }
  bool IsFree() const { return !isReserved_ && customerCounter_ <= 0; }
  // No spot of the current skin is dirty.
  bool IsClean() const;

  // --- skin ---
  SkinManager* CurrentSkin() const { return _currentSkin; }
  void SetCurrentSkin(SkinManager& skin) { _currentSkin = &skin; }

  // --- upgrade ---
  // The upgrade manager's level; 0 for a room without one.
  int RoomLevel() const;

  // --- cash area ---
  // A random landing point for thrown cash: within the cash area's square, with a jitter that is
  // wider in z and leans towards +x.
  glm::vec3 GetRoomRandomPosition();

  // Raised by the plane when it lands: the current skin's spots become dirty.
  Event<> DirtyRoomEvent;
  // Raised by the plane's landing state once the room is clean again.
  Event<> CleanRoomEvent;

  void OnCreate() override;
  void OnFirstFrame() override;

  // --- designer data ---
  int RoomNumber = 0;    // lower numbers are filled first
  std::string RoomKey;   // the room's part of its stored keys
  std::string RoomArea;  // its passengers use WC rooms of this area
  Node* cashAreaTf = nullptr;
  Node* ReachTransform = nullptr;  // where passengers walk to board
  int roomCapacity = 3;            // passengers per flight
  float _areaSize = 1.0f;          // side of the cash area's square
  glm::vec3 _offset{0.0f};         // the cash area's centre, from the room's position
  RoomUpgradeManager* m_RoomUpgradeManager = nullptr;
  RoomXPManager* m_RoomXPManager = nullptr;
  Plane* m_Plane = nullptr;                      // the gate's plane
  PlanePathManager* planePathManager = nullptr;  // its take-off and landing paths

  // --- state ---
  bool IsUpgrade = false;  // an upgrade is in progress: the plane and the cleaners wait

private:
  static std::string CheckData(const Room& room);
  void OnFree() { isReserved_ = false; }
  void OnReserved() { isReserved_ = true; }
  void OnDirtyRoom();

  SkinManager* _currentSkin = nullptr;  // designer-set at first; the gate upgrade replaces it
  int customerCounter_ = 0;
  bool isReserved_ = false;
  Event<> FreeEvent;
  Event<> ReservedEvent;
  Connection free_;
  Connection reserved_;
  Connection dirty_;
};

}  // namespace airport
