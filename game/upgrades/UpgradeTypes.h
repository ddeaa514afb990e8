#pragma once

namespace airport {

class ComponentRegistry;

// Gate skins, star levels and the flying stars, for scene files.
void RegisterUpgradeTypes(ComponentRegistry& registry);

}  // namespace airport
