#include "game/upgrades/UpgradeTypes.h"

#include "game/upgrades/SkinManager.h"

namespace airport {

void RegisterUpgradeTypes(ComponentRegistry& registry) { registry.Register<SkinManager>(); }

}  // namespace airport
