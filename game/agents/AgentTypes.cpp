/*
 * Adds the queue places, the waiting queue, the walker and its animator to the registry the caller
 * passes in.
 */
#include "game/agents/AgentTypes.h"

#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/HumanAnimator.h"
#include "game/agents/HumanMover.h"
#include "game/agents/QueuePoint.h"

namespace airport {

void RegisterAgentTypes(ComponentRegistry& registry) {
  registry.Register<QueuePoint>();
  registry.Register<CustomerWaitingQueue>();
  registry.Register<HumanMover>();
  registry.Register<HumanAnimator>();
}

}  // namespace airport
