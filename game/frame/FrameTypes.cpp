/*
 * Enters the component types for stored progress, counters, loading screens and camera helpers in
 * the registry. ScreenShot and UnBakeNavigationManager are here although they do nothing, because
 * the designed scene carries them. A further type of this group needs its own call here.
 */
#include "game/frame/FrameTypes.h"

#include "game/frame/AsyncManager.h"
#include "game/frame/CameraFollowers.h"
#include "game/frame/CashUIAnimation.h"
#include "game/frame/LoadingManager.h"
#include "game/frame/LoadingScene.h"
#include "game/frame/PlayerPrefsManager.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/UIManager.h"
#include "game/frame/XPResourceData.h"

namespace airport {

void RegisterFrameTypes(ComponentRegistry& registry) {
  registry.Register<PlayerPrefsManager>();
  registry.Register<ResourceDataScriptable>();
  registry.Register<XPResourceData>();
  registry.Register<UIManager>();
  registry.Register<CashUIAnimation>();
  registry.Register<LoadingScene>();
  registry.Register<AsyncManager>();
  registry.Register<LoadingManager>();
  registry.Register<ScreenShot>();
  registry.Register<UnBakeNavigationManager>();
  registry.Register<CameraFacingBillboard>();
  registry.Register<CameraFollowTarget>();
}

}  // namespace airport
