/*
 * Publishes itself as the world's shared screen on construction and withdraws on destruction, but
 * only if no other instance has taken the slot since.
 */
#include "platform/camera/MainCamera.h"

#include <algorithm>

#include "platform/core/World.h"

namespace airport {

MainCamera::MainCamera(World& world, glm::vec2 screenSize) : world_(world) {
  SetScreenSize(screenSize);
  world_.SetShared<MainCamera>(this);
}

MainCamera::~MainCamera() {
  if (world_.Shared<MainCamera>() == this) world_.SetShared<MainCamera>(nullptr);
}

void MainCamera::SetScreenSize(glm::vec2 pixels) { screenSize_ = glm::max(pixels, glm::vec2(1.0f)); }

}  // namespace airport
