/*
 * Enters the cleaning components in the registry by class, one call for each type, so a further
 * component of this group needs its own line here before scene files can use it.
 */
#include "game/cleaning/CleaningTypes.h"

#include "game/cleaning/Cleanable.h"
#include "game/cleaning/CleanableEffectManager.h"
#include "game/cleaning/CleanableToolService.h"
#include "game/cleaning/Cleanable_Trigger.h"
#include "game/cleaning/Cleanable_UI.h"
#include "game/cleaning/CleanerProvider.h"

namespace airport {

void RegisterCleaningTypes(ComponentRegistry& registry) {
  registry.Register<Cleanable>();
  registry.Register<Cleanable_Trigger>();
  registry.Register<Cleanable_UI>();
  registry.Register<CleanableEffectManager>();
  registry.Register<CleanableToolService>();
  registry.Register<CleanerProvider>();
}

}  // namespace airport
