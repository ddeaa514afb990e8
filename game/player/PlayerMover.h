#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace airport {

class Body;
class Camera;
class TouchInputManager;

// Walks the player: at every physics step the joystick's deflection, turned by the camera's
// heading, becomes the body's horizontal velocity (at moveSpeed for a full deflection), and the
// visible body turns towards the walking direction. Frozen, the player stands still at once.
class PlayerMover final : public Component {
public:
  static constexpr const char* kTypeName = "PlayerMover";
  static void Describe(TypeBuilder<PlayerMover>& t);

  void Pause() { IsFreeze = true; }
  void UnPause() { IsFreeze = false; }
  // Walking: the last physics step gave a direction.
  bool IsRunning() const;

  void OnCreate() override;
  void OnPhysicsStep() override;

  // --- designer data ---
  TouchInputManager* touchInputManager = nullptr;
  Node* rotateBody = nullptr;
  Body* rb = nullptr;
  Camera* m_Camera = nullptr;
  float moveSpeed = 5.0f;    // scene units per second at full deflection
  float rotateSpeed = 10.0f;  // the fastest turn of the visible body, radians per second

  glm::vec3 newDirection{0.0f};  // the walking direction of the last physics step
  bool IsFreeze = false;

private:
  static std::string CheckData(const PlayerMover& mover);
  // The camera heading: degrees from the world's forward axis to the camera's, about the up axis.
  float CameraHeading() const;

  const Node* cameraNode_ = nullptr;
};

}  // namespace airport
