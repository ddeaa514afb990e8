/*
 * Keeps a gate's reservation and passenger count and answers whether its current skin is clean.
 * Reserving and emptying go through private events whose handlers, connected in OnCreate, flip
 * isReserved_, so Reserve has no effect on the flag until OnCreate has run. Dirt is passed on to
 * the skin, and thrown cash gets its landing points here.
 */
#include "game/gates/Room.h"

#include "game/gates/Plane.h"
#include "game/gates/PlanePathManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "game/upgrades/RoomXPManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/core/World.h"

namespace airport {

namespace {
// Added on top of the square, so cash can land outside it.
constexpr float kJitterMinX = -0.2f, kJitterMaxX = 0.3f;
constexpr float kJitterZ = 1.1f;
// Fewer passengers cannot open the desk's gate of three check-ins.
constexpr int kMinRoomCapacity = 3;
}  // namespace

void Room::Describe(TypeBuilder<Room>& t) {
  t.Field<&Room::RoomNumber>("RoomNumber");
  t.Field<&Room::RoomKey>("RoomKey");
  t.Field<&Room::RoomArea>("RoomArea");
  t.Field<&Room::_currentSkin>("_currentSkin");
  t.Field<&Room::cashAreaTf>("cashAreaTf");
  t.Field<&Room::ReachTransform>("ReachTransform");
  t.Field<&Room::roomCapacity>("roomCapacity");
  t.Field<&Room::_areaSize>("_areaSize");
  t.Field<&Room::_offset>("_offset");
  t.Field<&Room::m_RoomUpgradeManager>("m_RoomUpgradeManager");
  t.Field<&Room::m_RoomXPManager>("m_RoomXPManager");
  t.Field<&Room::m_Plane>("m_Plane");
  t.Field<&Room::planePathManager>("planePathManager");
  t.Value<&Room::CustomerCounter>("CustomerCounter");
  t.Value<&Room::IsReserved>("IsReserved");
  t.Value<&Room::IsFree>("IsFree");
  t.Value<&Room::IsClean>("IsClean");
  t.Value<&Room::IsUpgrade>("IsUpgrade");
  t.Value<&Room::RoomLevel>("RoomLevel");
  t.Check(&Room::CheckData);
}

std::string Room::CheckData(const Room& room) {
  if (room.roomCapacity < kMinRoomCapacity)
    return "roomCapacity: a room holds at least 3 passengers, found " + std::to_string(room.roomCapacity);
  if (!room._currentSkin) return "_currentSkin: the skin the room shows must be set";
  if (!room.cashAreaTf) return "cashAreaTf: the cash area must be set";
  if (!room.ReachTransform) return "ReachTransform: where passengers board must be set";
  return "";
}

// The room's own handlers come first, so IsReserved is up to date for every later subscriber.
void Room::OnCreate() {
  free_ = FreeEvent.Connect<&Room::OnFree>(this);
  reserved_ = ReservedEvent.Connect<&Room::OnReserved>(this);
  dirty_ = DirtyRoomEvent.Connect<&Room::OnDirtyRoom>(this);
}

// Moves the cash area once; GetRoomRandomPosition works out the same centre anew when called.
void Room::OnFirstFrame() { cashAreaTf->SetPosition(GetNode().Position() + _offset); }

void Room::Reserve() { ReservedEvent.Invoke(); }

void Room::AddCustomer() { ++customerCounter_; }

// With 2 passengers left, the first call leaves 1 and raises nothing; the second reaches 0 and
// raises FreeEvent, whose handler OnFree ends the reservation. The count can't go below 0.
void Room::RemoveCustomer() {
  if (customerCounter_ > 0) --customerCounter_;
  if (customerCounter_ <= 0) FreeEvent.Invoke();
}

int Room::RoomLevel() const { return m_RoomUpgradeManager ? m_RoomUpgradeManager->Level() : 0; }

// Asks whichever skin is set at that moment, so replacing it through SetCurrentSkin can change the
// answer.
bool Room::IsClean() const { return _currentSkin->IsSkinClean(); }

void Room::OnDirtyRoom() { _currentSkin->SkinCleanableDirtEvent.Invoke(); }

glm::vec3 Room::GetRoomRandomPosition() {
  Random& random = GetWorld().GetRandom();
  const float h = _areaSize / 2.0f;
  const glm::vec3 centre = GetNode().Position() + _offset;
  // Four draws in this order, so that a seeded run lands its cash in the same places.
  const float rx = random.Range(-h, h);
  const float rz = random.Range(-h, h);
  const float jx = random.Range(kJitterMinX, kJitterMaxX);
  const float jz = random.Range(-kJitterZ, kJitterZ);
  // With _areaSize 1, h is 0.5, so x lies between -0.7 and +0.8 from the centre and z between -1.6
  // and +1.6; the height is the centre's own.
  return {centre.x + rx + jx, centre.y, centre.z + rz + jz};
}

}  // namespace airport
