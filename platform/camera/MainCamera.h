#pragma once

#include <glm/vec2.hpp>

namespace airport {

class Camera;
class World;

// The world's screen and its main camera. The window (or the headless runner, or a test) makes one
// before the scene is spawned and keeps it as long as the world: it registers itself as the
// world's shared MainCamera. The scene's camera marked `isMain` takes the part while it is enabled.
class MainCamera {
public:
  static constexpr glm::vec2 kDefaultScreenSize{540.0f, 960.0f};  // the phone-shaped window

  explicit MainCamera(World& world, glm::vec2 screenSize = kDefaultScreenSize);
  MainCamera(const MainCamera&) = delete;
  MainCamera& operator=(const MainCamera&) = delete;
  ~MainCamera();

  // Null while no main camera is enabled.
  Camera* Get() const { return camera_; }

  // In pixels; a size below one pixel is taken as one.
  glm::vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(glm::vec2 pixels);

private:
  friend class Camera;
  World& world_;
  Camera* camera_ = nullptr;
  glm::vec2 screenSize_;
};

}  // namespace airport
