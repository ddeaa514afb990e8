#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Plane;
class PlaneEffectManager;
class PlaneSkin;
class PlaneSkinManager;
class Room;

// The level of a gate's plane, which picks the pair of plane skins shown, and its seats. The level
// follows the room's upgrades and is stored at once. The seats are a count: passenger k of a flight
// gets seat k - 1, and each passenger getting off gives one back; the seat markers follow the sit
// points of the skin shown.
class PlaneManager final : public Component {
public:
  static constexpr const char* kTypeName = "PlaneManager";
  static void Describe(TypeBuilder<PlaneManager>& t);

  // --- seats ---
  // Hands out the next seat; false, with none, once every seat is out.
  bool GetStayTransform(Node*& transform);
  // A seat is handed back.
  void LeaveStayTransform();
  // Moves the seat markers onto the skin's sit points (positions only); nothing without a skin.
  void SetSitPosition(PlaneSkin* planeSkin);

  // --- level ---
  std::int32_t PlaneLevel() const { return _PlaneLevel; }

  void OnCreate() override;
  void OnFirstFrame() override;

  // --- designer data ---
  Room* m_Room = nullptr;
  Plane* m_Plane = nullptr;
  PlaneEffectManager* planeEffectManager = nullptr;
  std::string PlaneKey;                                 // the plane's part of its stored key
  std::vector<PlaneSkinManager*> PlaneSkinManagerList;  // one skin pair per level, indexed by level
  std::vector<Node*> StayTransformList;                 // the seat markers that follow the shown skin's sit points
  std::vector<Node*> FreeStayTransform;                 // the seats handed out, in handing-out order

  // --- state ---
  PlaneSkinManager* CurrentSkinManager = nullptr;  // the pair of the current level
  PlaneSkin* CurrentPlaneSkin = nullptr;           // shown now; the effects act on it

private:
  static std::string CheckData(const PlaneManager& manager);
  std::string PlaneManagerKey() const;
  // Stored under "PlaneLevel_" and PlaneManagerKey.
  void SetLevel(std::int32_t level);
  // Shows the current level's pair alone and the skin taken for it, if any.
  void ActivePlaneLevel();
  void OnRoomUpgrade();

  std::int32_t _PlaneLevel = 0;
  int _index = 0;     // seats handed out now
  int _maxIndex = 0;  // the seat count
  Connection roomUpgrade_;
};

}  // namespace airport
