/*
 * Passes one registry through the registration function of each game subsystem in turn, so that
 * one call from the program makes the whole game's components known.
 */
#include "game/RegisterGameTypes.h"

#include "game/agents/AgentTypes.h"
#include "game/cars/CarTypes.h"
#include "game/cleaning/CleaningTypes.h"
#include "game/frame/FrameTypes.h"
#include "game/gates/GateTypes.h"
#include "game/passengers/PassengerTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/stacking/StackingTypes.h"
#include "game/staff/StaffTypes.h"
#include "game/toilets/ToiletTypes.h"
#include "game/tutorial/TutorialTypes.h"
#include "game/unlocking/UnlockingTypes.h"
#include "game/upgrades/UpgradeTypes.h"

namespace airport {

// Each subsystem keeps its own list of types. A new subsystem needs its include and a call here
// before its types reach the registry by this route.
void RegisterGameTypes(ComponentRegistry& registry) {
  RegisterFrameTypes(registry);
  RegisterPlayerTypes(registry);
  RegisterStackingTypes(registry);
  RegisterAgentTypes(registry);
  RegisterPassengerTypes(registry);
  RegisterGateTypes(registry);
  RegisterUpgradeTypes(registry);
  RegisterCleaningTypes(registry);
  RegisterToiletTypes(registry);
  RegisterCarTypes(registry);
  RegisterStaffTypes(registry);
  RegisterUnlockingTypes(registry);
  RegisterTutorialTypes(registry);
}

}  // namespace airport
