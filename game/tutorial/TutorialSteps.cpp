/*
 * Scripts four guided steps as routines: check-in, cleaning, unlocking and toilet supply. Each
 * waits for a state of the game, then shows a place by camera while the player is paused. Pause
 * and UnPause must stay paired on every path, or the player is left frozen. The data checks cover
 * the designer's pointers, so the routines test only for passengers, planes, rooms and skins that
 * may be absent. A routine that returns early still counts as done, since TutorialBase stores the
 * flag whenever it ends.
 */
#include "game/tutorial/TutorialSteps.h"

#include "game/agents/HumanMover.h"
#include "game/cleaning/Cleanable.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneMover.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/passengers/Customer.h"
#include "game/passengers/CustomerSpawnerManager.h"
#include "game/passengers/DeskManager.h"
#include "game/player/PlayerMover.h"
#include "game/stacking/StackableProducer.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/UnlockerNotifierManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kSettle = 0.3f;           // after the last check-in begins, and after the flight
constexpr float kFirstFlightSpeed = 130.0f;
constexpr float kSecondFlightSpeed = 45.0f;
constexpr float kLook = 2.0f;             // how long a camera shows a place
constexpr float kBeforeUnlockLook = 1.0f;

// The camera takes the view and keeps target in frame.
void ShowWith(VirtualCamera& camera, Node* target) {
  // The targets are set before the node goes active, so the camera does not come on with the empty
  // ones Hide left.
  camera.SetFollow(target);
  camera.SetLookAt(target);
  camera.GetNode().SetActive(true);
}

// Its targets go too: a passenger it followed may be gone by the time the camera is used again.
void Hide(VirtualCamera& camera) {
  camera.GetNode().SetActive(false);
  camera.SetFollow(nullptr);
  camera.SetLookAt(nullptr);
}

// ShowArrows and HideArrows use each entry unchecked, so a null must be caught here. An empty list
// passes; a null third entry reports "ArrowList[2]".
std::string CheckArrows(const std::vector<Node*>& arrows) {
  for (std::size_t i = 0; i < arrows.size(); ++i)
    if (!arrows[i]) return "ArrowList[" + std::to_string(i) + "]: must name a node";
  return "";
}
}  // namespace

// --- check-in ---

void Tutorial_Checking::Describe(TypeBuilder<Tutorial_Checking>& t) {
  DescribeArrows(t);
  t.Field<&Tutorial_Checking::playerMover>("playerMover");
  t.Field<&Tutorial_Checking::deskManager>("deskManager");
  t.Field<&Tutorial_Checking::customerSpawnerManager>("customerSpawnerManager");
  t.Field<&Tutorial_Checking::m_Camera>("m_Camera");
  t.Field<&Tutorial_Checking::m_roomCamera>("m_roomCamera");
  t.Check(&Tutorial_Checking::CheckData);
}

std::string Tutorial_Checking::CheckData(const Tutorial_Checking& step) {
  if (!step.playerMover) return "playerMover: the player's mover must be set";
  if (!step.deskManager) return "deskManager: the desk must be set";
  if (!step.customerSpawnerManager) return "customerSpawnerManager: the passenger spawner must be set";
  if (!step.m_Camera) return "m_Camera: the camera that follows the first passenger must be set";
  if (!step.m_roomCamera) return "m_roomCamera: the camera that watches the first gate must be set";
  return CheckArrows(step.ArrowList);
}

Routine Tutorial_Checking::TutorialProcess() {
  ShowArrows();
  DeskManager& desk = *deskManager;
  co_await WaitUntil([&desk] { return desk.HasCashier; });
  // Asked only after the cashier wait, so a count of 0 before then does not end the step early.
  co_await WaitUntil([&desk] { return desk.checkingCount == 0; });
  co_await Seconds{kSettle};

  HideArrows();
  playerMover->Pause();
  // Held as a handle because the passenger may be destroyed during the waits below; it is resolved
  // again after them.
  const Handle<Customer> first = customerSpawnerManager->GetCustomerByIndex(0);
  // The first passenger is on its way to its seat; should it be gone already, there is no flight to
  // watch and the player is simply let go.
  if (Customer* passenger = first.Get(); passenger && passenger->humanMover) {
    ShowWith(*m_Camera, &passenger->GetNode());
    const Handle<HumanMover> walker = passenger->humanMover;
    // A destroyed walker ends this wait too, as it does the later one for the end of the flight;
    // otherwise the player would stay paused for good.
    co_await WaitUntil([&walker] { return !walker || walker->IsPlaneMode; });

    Handle<PlaneMover> planeMover;
    // The plane is looked up only now, once the walker is in plane mode. A missing passenger,
    // plane or mover leaves planeMover empty, which just skips the speed changes.
    if (Customer* seated = first.Get())
      if (Plane* plane = seated->m_Plane()) planeMover = plane->planeMover;
    Room* room = first ? first->m_CurrentRoom : nullptr;
    if (planeMover) planeMover->SetSpeed(kFirstFlightSpeed);
    Hide(*m_Camera);
    ShowWith(*m_roomCamera, room ? &room->GetNode() : nullptr);
    co_await WaitUntil([&walker] { return !walker || !walker->IsPlaneMode; });

    if (planeMover) planeMover->SetSpeed(kSecondFlightSpeed);
    co_await Seconds{kSettle};
  }
  // Both paths join here. Hiding a camera again only switches its node off and clears its targets
  // once more. UnPause stands outside the branch to match Pause even when there was no passenger.
  Hide(*m_Camera);
  Hide(*m_roomCamera);
  playerMover->UnPause();
  // The next step may start as soon as this routine returns, so this holds it back to the end of
  // the frame.
  co_await EndOfFrame{};
}

// --- cleaning ---

void Tutorial_Cleaning::Describe(TypeBuilder<Tutorial_Cleaning>& t) {
  DescribeArrows(t);
  t.Field<&Tutorial_Cleaning::playerMover>("playerMover");
  t.Field<&Tutorial_Cleaning::roomManager>("roomManager");
  t.Field<&Tutorial_Cleaning::m_Camera>("m_Camera");
  t.Check(&Tutorial_Cleaning::CheckData);
}

std::string Tutorial_Cleaning::CheckData(const Tutorial_Cleaning& step) {
  if (!step.playerMover) return "playerMover: the player's mover must be set";
  if (!step.roomManager) return "roomManager: the room manager must be set";
  if (!step.m_Camera) return "m_Camera: the camera that shows the first gate must be set";
  return CheckArrows(step.ArrowList);
}

// Matches the arrows to the spots and tells whether one is still dirty. With two arrows and spots
// dirty, clean, dirty, the arrows go on and off, and the third spot still makes the result true.
// No room or no skin gives false, which ends the step.
bool Tutorial_Cleaning::UpdateSpotArrows() const {
  const SkinManager* skin = roomManager->FirstRoom ? roomManager->FirstRoom->CurrentSkin() : nullptr;
  if (!skin) return false;
  bool anyDirty = false;
  const std::vector<Cleanable*>& spots = skin->CleanableList;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const bool dirty = spots[i]->IsDirty;
    // One arrow per spot, in the skin's order; a skin with more spots than arrows shows what it has.
    if (i < ArrowList.size()) ArrowList[i]->SetActive(dirty);
    anyDirty = anyDirty || dirty;
  }
  return anyDirty;
}

Routine Tutorial_Cleaning::TutorialProcess() {
  Room* firstRoom = roomManager->FirstRoom;
  if (!firstRoom) co_return;  // a room manager with no first gate has nothing to show
  // The player moves freely until the first gate is dirty; only then does the step take over.
  co_await WaitUntil([firstRoom] { return !firstRoom->IsClean(); });
  ShowWith(*m_Camera, &firstRoom->GetNode());
  playerMover->Pause();
  // UpdateSpotArrows only switches nodes, so the arrows' clips have to be started here.
  ShowArrows();
  co_await Seconds{kLook};
  Hide(*m_Camera);
  playerMover->UnPause();
  while (UpdateSpotArrows()) co_await EndOfFrame{};
}

// --- unlocking ---

void Tutorial_Unlocker::Describe(TypeBuilder<Tutorial_Unlocker>& t) {
  DescribeArrows(t);
  t.Field<&Tutorial_Unlocker::roomManager>("roomManager");
  t.Field<&Tutorial_Unlocker::unlocker>("unlocker");
  t.Field<&Tutorial_Unlocker::playerMover>("playerMover");
  t.Field<&Tutorial_Unlocker::m_Camera>("m_Camera");
  t.Check(&Tutorial_Unlocker::CheckData);
}

std::string Tutorial_Unlocker::CheckData(const Tutorial_Unlocker& step) {
  if (!step.roomManager) return "roomManager: the room manager must be set";
  if (!step.unlocker) return "unlocker: the unlock spot to show must be set";
  if (!step.playerMover) return "playerMover: the player's mover must be set";
  if (!step.m_Camera) return "m_Camera: the camera that shows the unlock spot must be set";
  return CheckArrows(step.ArrowList);
}

Routine Tutorial_Unlocker::TutorialProcess() {
  PlaceUnlocker& spot = *unlocker;
  // A spot already paid ends the step at once. Only a price of exactly 0 counts as paid, here and
  // in the last wait.
  if (spot.CurrentUnlockingPrice() == 0.0f) co_return;
  Room* firstRoom = roomManager->FirstRoom;
  // Once the gate is clean, the arrows, camera and pause come 1.0 s later and the player is
  // released at 3.0 s. Without a first gate the wait is skipped.
  if (firstRoom) co_await WaitUntil([firstRoom] { return firstRoom->IsClean(); });
  co_await Seconds{kBeforeUnlockLook};
  ShowArrows();
  ShowWith(*m_Camera, &spot.GetNode());
  playerMover->Pause();
  co_await Seconds{kLook};
  Hide(*m_Camera);
  playerMover->UnPause();
  co_await WaitUntil([&spot] { return spot.CurrentUnlockingPrice() == 0.0f; });
  HideArrows();
}

// --- toilet supply ---

void Tutorial_WC::Describe(TypeBuilder<Tutorial_WC>& t) {
  DescribeArrows(t);
  t.Field<&Tutorial_WC::_notifierManager>("_notifierManager");
  t.Field<&Tutorial_WC::stackableProducer>("stackableProducer");
  t.Field<&Tutorial_WC::_roomManager>("_roomManager");
  t.Field<&Tutorial_WC::cleaningRoom>("cleaningRoom");
  t.Field<&Tutorial_WC::playerMover>("playerMover");
  t.Field<&Tutorial_WC::m_Camera>("m_Camera");
  t.Check(&Tutorial_WC::CheckData);
}

std::string Tutorial_WC::CheckData(const Tutorial_WC& step) {
  if (!step._notifierManager) return "_notifierManager: the unlock notifier must be set";
  if (!step.stackableProducer) return "stackableProducer: the toilet-paper supply must be set";
  if (!step._roomManager) return "_roomManager: the room manager must be set";
  if (!step.cleaningRoom) return "cleaningRoom: the node to show must be set";
  if (!step.playerMover) return "playerMover: the player's mover must be set";
  if (!step.m_Camera) return "m_Camera: the camera that shows the WC room must be set";
  return CheckArrows(step.ArrowList);
}

Routine Tutorial_WC::TutorialProcess() {
  const UnlockerNotifierManager& notifier = *_notifierManager;
  co_await WaitUntil([&notifier] { return !notifier.IsNotify; });
  const RoomManager& rooms = *_roomManager;
  // WCUnlockerAction lists a room opened in an earlier run at its creation, so this wait may pass
  // at once.
  co_await WaitUntil([&rooms] { return rooms.HasWCRoom(); });
  ShowArrows();
  ShowWith(*m_Camera, cleaningRoom);
  playerMover->Pause();
  co_await Seconds{kLook};
  Hide(*m_Camera);
  playerMover->UnPause();
  co_await EndOfFrame{};
  const StackableProducer& supply = *stackableProducer;
  // Ends on EnterPlayer alone; whether paper is then taken is not asked. The arrows stay on until
  // it holds.
  co_await WaitUntil([&supply] { return supply.EnterPlayer(); });
  HideArrows();
}

}  // namespace airport
