#pragma once

#include <string>
#include <vector>

#include "platform/core/Handle.h"

namespace airport {

class Cleanable;
class Collider;
class DeskManager;
class PlayerMover;
class StackingManager;
class TouchInputManager;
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
  bool isCashier = false;  // the player carries a CashierProvider: the desk zones count it
  bool isCleaner = false;  // the player carries a CleanerProvider: dirty spots count it

  std::vector<Place<DeskManager>> desks;   // each desk's zone
  std::vector<Place<StackingManager>> piles;  // stacks lying in a zone of their own
  std::vector<Place<Cleanable>> spots;     // each spot's zone
};

// Looks over the spawned scene. A scene without a player (PlayerMover) gives a sight without one.
Sight LookAt(const World& world);

}  // namespace airport
