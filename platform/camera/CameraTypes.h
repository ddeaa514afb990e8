#pragma once

namespace airport {

class ComponentRegistry;

// Cameras, virtual cameras and the camera brain, for scene files.
void RegisterCameraTypes(ComponentRegistry& registry);

}  // namespace airport
