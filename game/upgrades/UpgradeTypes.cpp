/*
 * Makes the components of gate skins, star levels and flying stars known to the component
 * registry, one call for each type.
 */
#include "game/upgrades/UpgradeTypes.h"

#include "game/upgrades/RoomSkinManager.h"
#include "game/upgrades/RoomUIManager.h"
#include "game/upgrades/RoomUpgradeCameraManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "game/upgrades/RoomXPManager.h"
#include "game/upgrades/SkinManager.h"
#include "game/upgrades/UIXPAnimation.h"
#include "game/upgrades/UIXPManager.h"

namespace airport {

// A new component of this group needs its own line here; plain helpers such as XPLevel are not
// components and have none.
void RegisterUpgradeTypes(ComponentRegistry& registry) {
  registry.Register<SkinManager>();
  registry.Register<RoomUpgradeManager>();
  registry.Register<RoomSkinManager>();
  registry.Register<RoomXPManager>();
  registry.Register<RoomUIManager>();
  registry.Register<RoomUpgradeCameraManager>();
  registry.Register<UIXPManager>();
  registry.Register<UIXPAnimation>();
}

}  // namespace airport
