/*
 * Enters the stacking components into the registry in a single call, from the items and their
 * stacks to the layouts, producer and grabbers.
 */
#include "game/stacking/StackingTypes.h"

#include "game/stacking/DeskCashAreaManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackableCashGrabberSingle_Physics.h"
#include "game/stacking/StackableCashGrabber_Physics.h"
#include "game/stacking/StackableProducer.h"
#include "game/stacking/StackableTrashGrabber_Physics.h"
#include "game/stacking/StackingLayout_3DGrid.h"
#include "game/stacking/StackingLayout_Cash.h"
#include "game/stacking/StackingLayout_Single.h"
#include "game/stacking/StackingLayout_Trash.h"
#include "game/stacking/StackingManager.h"

namespace airport {

// Registration is by explicit list, with no lookup of its own: a new component of this group needs
// its header included above and a line here. The types are passed as template arguments, so no
// instance is created by the caller.
void RegisterStackingTypes(ComponentRegistry& registry) {
  registry.Register<Stackable>();
  registry.Register<StackingManager>();
  registry.Register<StackingLayout_3DGrid>();
  registry.Register<StackingLayout_Single>();
  registry.Register<StackingLayout_Cash>();
  registry.Register<StackingLayout_Trash>();
  registry.Register<StackableProducer>();
  registry.Register<StackableCashGrabber_Physics>();
  registry.Register<StackableCashGrabberSingle_Physics>();
  registry.Register<StackableTrashGrabber_Physics>();
  registry.Register<DeskCashAreaManager>();
}

}  // namespace airport
