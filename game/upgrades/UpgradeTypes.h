#pragma once

namespace airport {

class ComponentRegistry;

// Gate skins, for scene files.
void RegisterUpgradeTypes(ComponentRegistry& registry);

}  // namespace airport
