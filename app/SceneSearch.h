#pragma once

#include <vector>

#include "platform/core/World.h"

namespace airport {

// Every component of the type in the running scene, inactive nodes included, in scene order. A
// look over the whole scene: for the start of a run, never for a frame.
template <typename T>
std::vector<T*> EverywhereInScene(const World& world) {
  std::vector<T*> found;
  for (const Node* root : world.Roots()) root->GetComponentsInChildren(found, true);
  return found;
}

}  // namespace airport
