#include "game/RegisterGameTypes.h"

#include "game/agents/AgentTypes.h"
#include "game/cleaning/CleaningTypes.h"
#include "game/frame/FrameTypes.h"
#include "game/gates/GateTypes.h"
#include "game/passengers/PassengerTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/stacking/StackingTypes.h"
#include "game/toilets/ToiletTypes.h"
#include "game/upgrades/UpgradeTypes.h"

namespace airport {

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
}

}  // namespace airport
