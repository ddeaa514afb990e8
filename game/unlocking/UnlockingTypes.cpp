/*
 * Makes the unlocking components known to the component registry, in a single function that the
 * program's setup can call.
 */
#include "game/unlocking/UnlockingTypes.h"

#include "game/unlocking/CleanableUnlocker.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/RoomUnlockAction.h"
#include "game/unlocking/StarUnlockers.h"
#include "game/unlocking/UnlockActionBase.h"
#include "game/unlocking/UnlockerAnimationManager.h"
#include "game/unlocking/UnlockerCashProvider.h"
#include "game/unlocking/UnlockerCashProviderManager.h"
#include "game/unlocking/UnlockerNotifierManager.h"
#include "game/unlocking/UnlockerUIManager.h"
#include "game/unlocking/UnlockerXP.h"
#include "game/unlocking/UnlockersManager.h"

namespace airport {

// Register receives nothing but the class, so what it needs must come from the class itself, such
// as kTypeName and Describe. The full headers are included above because a forward declaration
// would not give the template those members. A new unlocking component needs both its header and a
// line here.
void RegisterUnlockingTypes(ComponentRegistry& registry) {
  registry.Register<PlaceUnlocker>();
  registry.Register<UnlockerCashProviderManager>();
  registry.Register<UnlockerCashProvider>();
  registry.Register<UnlockerAnimationManager>();
  registry.Register<UnlockerUIManager>();
  registry.Register<UnlockActionBase>();
  registry.Register<UnlockActions>();
  registry.Register<RoomUnlockAction>();
  registry.Register<UnlockersManager>();
  registry.Register<PlaceXPUnlocker>();
  registry.Register<ThemeUnlocker>();
  registry.Register<UnlockerXPManager>();
  registry.Register<UnlockerXPAnimationManager>();
  registry.Register<CleanableUnlocker>();
  registry.Register<UnlockerNotifierManager>();
}

}  // namespace airport
