#pragma once

#include "app/ComponentTypes.h"
#include "platform/core/Reflection.h"

namespace airport::testing {

// Every component type the game knows, registered once for the whole test program.
inline const ComponentRegistry& GameRegistry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry types;
    RegisterComponentTypes(types);
    return types;
  }();
  return registry;
}

}  // namespace airport::testing
