/*
 * Holds back a cash spot by switching its node off and polling the gate room from a routine. The
 * first frame looks for the stored flag and starts the routine only when there is none. The
 * routine itself stores that flag as its last step.
 */
#include "game/unlocking/CleanableUnlocker.h"

#include "game/frame/PlayerPrefsManager.h"
#include "game/gates/Room.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/UnlockerAnimationManager.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kRevealDelay = 1.0f;
}

void CleanableUnlocker::Describe(TypeBuilder<CleanableUnlocker>& t) {
  t.Field<&CleanableUnlocker::room>("room");
  t.Field<&CleanableUnlocker::unlocker>("unlocker");
  t.Field<&CleanableUnlocker::unlockerAnimationManager>("unlockerAnimationManager");
  t.Check(&CleanableUnlocker::CheckData);
}

// Hiding the spot must not hide this component, whose routine shows it again.
std::string CleanableUnlocker::CheckData(const CleanableUnlocker& gate) {
  if (!gate.room) return "room: the gate room must be set";
  if (!gate.unlocker) return "unlocker: the hidden spot must be set";
  if (!gate.unlockerAnimationManager) return "unlockerAnimationManager: the spot's look must be set";
  if (gate.GetNode().IsDescendantOf(gate.unlocker->GetNode()) || &gate.GetNode() == &gate.unlocker->GetNode())
    return "unlocker: must not be this node or one above it, or hiding the spot would stop the wait";
  return "";
}

void CleanableUnlocker::OnFirstFrame() {
  // Only the key's presence counts, not the value stored under it.
  if (!PlayerPrefsManager::Instance(GetWorld()).HasKey(PrefsKey())) StartRoutine(RevealRoutine());
}

Routine CleanableUnlocker::RevealRoutine() {
  unlocker->GetNode().SetActive(false);
  const Room& gate = *room;
  // A gate that starts clean would pass the second wait at once, so it has to be seen dirty first.
  co_await WaitUntil([&gate] { return !gate.IsClean(); });
  co_await WaitUntil([&gate] { return gate.IsClean(); });
  co_await Seconds{kRevealDelay};
  unlocker->GetNode().SetActive(true);
  unlockerAnimationManager->StartRoutine(unlockerAnimationManager->UnlockerOpenAnimation());
  // Saved last: a run that ends before this point leaves no flag, and the next one hides the spot
  // and waits for a full cycle again.
  PlayerPrefsManager::Instance(GetWorld()).SetBool(PrefsKey(), true);
}

}  // namespace airport
