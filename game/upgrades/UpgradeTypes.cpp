#include "game/upgrades/UpgradeTypes.h"

#include "game/upgrades/SkinManager.h"
#include "game/upgrades/UIXPAnimation.h"
#include "game/upgrades/UIXPManager.h"

namespace airport {

void RegisterUpgradeTypes(ComponentRegistry& registry) {
  registry.Register<SkinManager>();
  registry.Register<UIXPManager>();
  registry.Register<UIXPAnimation>();
}

}  // namespace airport
