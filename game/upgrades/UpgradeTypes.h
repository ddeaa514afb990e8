#pragma once

namespace airport {

class ComponentRegistry;

// Star levels and the flying stars, for scene files.
void RegisterUpgradeTypes(ComponentRegistry& registry);

}  // namespace airport
