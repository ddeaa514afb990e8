/*
 * Enters the navigation components in the registry it is given; a further component type needs its
 * own line here.
 */
#include "platform/nav/NavTypes.h"

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavShapes.h"
#include "platform/nav/StayOnWalkableArea.h"

namespace airport {

void RegisterNavTypes(ComponentRegistry& registry) {
  registry.Register<NavFloor>();
  registry.Register<NavObstacle>();
  registry.Register<NavAgent>();
  registry.Register<StayOnWalkableArea>();
}

}  // namespace airport
