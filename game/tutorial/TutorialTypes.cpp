/*
 * Makes the tutorial manager, the four tutorial steps and the two arrow types known to the
 * component registry, so that whoever sets up the registry needs just one call.
 */
#include "game/tutorial/TutorialTypes.h"

#include "game/tutorial/TutorialArrows.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSteps.h"
#include "platform/core/Reflection.h"

namespace airport {

void RegisterTutorialTypes(ComponentRegistry& registry) {
  registry.Register<TutorialManager>();
  registry.Register<Tutorial_Checking>();
  registry.Register<Tutorial_Cleaning>();
  registry.Register<Tutorial_Unlocker>();
  registry.Register<Tutorial_WC>();
  registry.Register<TargetArrow>();
  registry.Register<PointerArrow>();
}

}  // namespace airport
