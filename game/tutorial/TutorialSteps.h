#pragma once

#include "game/tutorial/TutorialBase.h"

namespace airport {

class CustomerSpawnerManager;
class DeskManager;
class Node;
class PlaceUnlocker;
class PlayerMover;
class RoomManager;
class StackableProducer;
class UnlockerNotifierManager;
class VirtualCamera;

// Check-in: arrows to the desk until the first gate's passengers are all being checked in, then the
// camera rides with the first passenger to its seat and watches its room through the first flight,
// flown fast, while the player stands still.
class Tutorial_Checking final : public TutorialBase {
public:
  static constexpr const char* kTypeName = "Tutorial_Checking";
  static void Describe(TypeBuilder<Tutorial_Checking>& t);

  // --- designer data ---
  PlayerMover* playerMover = nullptr;
  DeskManager* deskManager = nullptr;
  CustomerSpawnerManager* customerSpawnerManager = nullptr;
  VirtualCamera* m_Camera = nullptr;
  VirtualCamera* m_roomCamera = nullptr;

protected:
  Routine TutorialProcess() override;

private:
  static std::string CheckData(const Tutorial_Checking& step);
};

// Cleaning: once the first gate is dirty, a look at it, then one arrow per dirty spot of its skin
// until every spot is clean.
class Tutorial_Cleaning final : public TutorialBase {
public:
  static constexpr const char* kTypeName = "Tutorial_Cleaning";
  static void Describe(TypeBuilder<Tutorial_Cleaning>& t);

  // --- designer data ---
  PlayerMover* playerMover = nullptr;
  RoomManager* roomManager = nullptr;
  VirtualCamera* m_Camera = nullptr;

protected:
  Routine TutorialProcess() override;

private:
  static std::string CheckData(const Tutorial_Cleaning& step);
  // Arrow i shows while spot i is dirty; true while any spot is dirty.
  bool UpdateSpotArrows() const;
};

// Unlocking: once the first gate is clean again, a look at an unlock spot and arrows on it until
// it is paid.
class Tutorial_Unlocker final : public TutorialBase {
public:
  static constexpr const char* kTypeName = "Tutorial_Unlocker";
  static void Describe(TypeBuilder<Tutorial_Unlocker>& t);

  // --- designer data ---
  RoomManager* roomManager = nullptr;
  PlaceUnlocker* unlocker = nullptr;
  PlayerMover* playerMover = nullptr;
  VirtualCamera* m_Camera = nullptr;

protected:
  Routine TutorialProcess() override;

private:
  static std::string CheckData(const Tutorial_Unlocker& step);
};

// Toilet supply: once a WC room is open, a look at it and arrows to the paper supply until the
// player steps into it.
class Tutorial_WC final : public TutorialBase {
public:
  static constexpr const char* kTypeName = "Tutorial_WC";
  static void Describe(TypeBuilder<Tutorial_WC>& t);

  // --- designer data ---
  UnlockerNotifierManager* _notifierManager = nullptr;
  StackableProducer* stackableProducer = nullptr;
  RoomManager* _roomManager = nullptr;
  Node* cleaningRoom = nullptr;  // what the camera shows
  PlayerMover* playerMover = nullptr;
  VirtualCamera* m_Camera = nullptr;

protected:
  Routine TutorialProcess() override;

private:
  static std::string CheckData(const Tutorial_WC& step);
};

}  // namespace airport
