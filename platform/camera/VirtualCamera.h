#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace airport {

// Where a camera stands, where it looks and how wide it sees.
struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 40.0f;  // vertical, degrees
};

// A view the main camera can take: while its node is active the camera brain may show it; the
// live one with the highest priority wins (the latest to go live among equals). It stands at a
// fixed world offset from its follow target and turns to its look-at target; without targets it
// keeps its own node's place and turn.
class VirtualCamera final : public Component {
public:
  static constexpr const char* kTypeName = "VirtualCamera";
  static void Describe(TypeBuilder<VirtualCamera>& t);

  int Priority() const { return priority; }
  void SetPriority(int value) { priority = value; }
  Node* Follow() const { return follow; }
  void SetFollow(Node* target) { follow = target; }
  Node* LookAt() const { return lookAt; }
  void SetLookAt(Node* target) { lookAt = target; }

  // Moves the node to where its targets want it now and returns that pose.
  CameraPose UpdatePose();

  void OnEnabled() override;
  void OnDisabled() override;

  // --- designer data ---
  int priority = 10;
  Node* follow = nullptr;
  Node* lookAt = nullptr;
  glm::vec3 followOffset{0.0f, 12.0f, -8.0f};  // world axes, from the follow target
  glm::vec3 lookAtOffset{0.0f};                // world axes, from the look-at target
  float fieldOfView = 40.0f;

private:
  friend class CameraBrain;
  static std::string CheckData(const VirtualCamera& camera);
  std::uint64_t liveOrder_ = 0;
};

}  // namespace airport
