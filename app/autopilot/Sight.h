#pragma once

#include <string>
#include <vector>

#include "platform/core/Handle.h"

namespace airport {

class CarCheckingDesk;
class Cleanable;
class Collider;
class DeskManager;
class PlaceUnlocker;
class PlayerMover;
class ResourceDataScriptable;
class RoomManager;
class RoomUIManager;
class Stackable;
class StackableProducer;
class StackingManager;
class TargetArrow;
class TouchInputManager;
class WCRoomTrigger;
class World;

// A place the autopilot may walk to: what it is about and the zone the player stands in there.
template <typename T>
struct Place {
  Handle<T> subject;
  Handle<Collider> zone;  // a trigger on the subject's node, or the zone that serves it
};

// What the autopilot sees of the scene: the player it steers and every place its wants can lead
// it to, found once when the scene has started (inactive nodes included, for they may open later).
// Places are held by handle, so one that goes away simply stops drawing the player.
struct Sight {
  Handle<PlayerMover> mover;
  Handle<TouchInputManager> joystick;
  std::vector<std::string> cashKinds;  // the kinds of item the player's cash grabber takes
  std::vector<std::string> looseKinds;  // the kinds its grabber of loose items takes off the floor
  bool isCashier = false;  // the player carries a CashierProvider: the desk zones count it
  bool isCleaner = false;  // the player carries a CleanerProvider: dirty spots count it
  Handle<StackingManager> carried;  // what the player carries (paper for the stalls)
  std::vector<Handle<RoomManager>> roomManagers;  // whose WC lists say which WC rooms are open
  Handle<ResourceDataScriptable> cash;  // what the player pays unlock spots from, if it can

  std::vector<Place<DeskManager>> desks;   // each desk's zone
  std::vector<Place<StackingManager>> piles;  // stacks lying in a zone of their own
  std::vector<Place<Cleanable>> spots;     // each spot's zone
  std::vector<Place<CarCheckingDesk>> carDesks;  // each car desk's zone
  std::vector<Place<WCRoomTrigger>> stalls;       // each WC stall's delivery zone
  std::vector<Place<StackableProducer>> supplies;  // each supply point's zone
  std::vector<Place<PlaceUnlocker>> unlockSpots;  // each unlock spot's zone
  std::vector<Place<TargetArrow>> arrows;  // each tutorial arrow over a place, and that place's zone
  std::vector<Handle<RoomUIManager>> choicePanels;  // the gates' skin choices, one per panel
  // Items lying on their own with their zone on (the cash thrown at a gate, once it has landed),
  // as of the last SeeLooseItems.
  std::vector<Place<Stackable>> looseItems;
};

// Looks over the spawned scene. A scene without a player (PlayerMover) gives a sight without one.
Sight LookAt(const World& world);

// Lists the loose items anew. They come and go in play, so this looks again each time the
// autopilot chooses; it looks over the scene's root nodes only, where an item that lies in no
// stack and flies no flight of a stack is.
void SeeLooseItems(const World& world, Sight& sight);

}  // namespace airport
