#include "game/RegisterGameTypes.h"

#include "game/agents/AgentTypes.h"
#include "game/frame/FrameTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/stacking/StackingTypes.h"
#include "game/upgrades/UpgradeTypes.h"

namespace airport {

void RegisterGameTypes(ComponentRegistry& registry) {
  RegisterFrameTypes(registry);
  RegisterPlayerTypes(registry);
  RegisterStackingTypes(registry);
  RegisterAgentTypes(registry);
  RegisterUpgradeTypes(registry);
}

}  // namespace airport
