#include "game/upgrades/UpgradeTypes.h"

#include "game/upgrades/UIXPAnimation.h"
#include "game/upgrades/UIXPManager.h"

namespace airport {

void RegisterUpgradeTypes(ComponentRegistry& registry) {
  registry.Register<UIXPManager>();
  registry.Register<UIXPAnimation>();
}

}  // namespace airport
