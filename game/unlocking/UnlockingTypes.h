#pragma once

namespace airport {

class ComponentRegistry;

// Unlock spots, their look and actions, star and theme unlockers and the notifier, for scene files.
void RegisterUnlockingTypes(ComponentRegistry& registry);

}  // namespace airport
