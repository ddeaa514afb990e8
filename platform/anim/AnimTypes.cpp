/*
 * Registers the clip player and the animator with the component registry.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"

namespace airport {

void RegisterAnimTypes(ComponentRegistry& registry) {
  registry.Register<ClipPlayer>();
  registry.Register<Animator>();
}

}  // namespace airport
