/*
 * Adds the descriptors of the three camera components to a registry; MainCamera is absent because
 * it is no component.
 */
#include "platform/camera/CameraTypes.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

namespace airport {

void RegisterCameraTypes(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<CameraBrain>();
  registry.Register<VirtualCamera>();
}

}  // namespace airport
