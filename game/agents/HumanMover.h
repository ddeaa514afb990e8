#pragma once

#include <glm/vec3.hpp>

#include <string>

#include "platform/core/Component.h"

namespace airport {

class NavAgent;
class PlayerPrefsManager;

// The walker of every passenger and hired worker: it steers its navigation agent towards a
// destination marker and tells, at the end of each frame, whether the walker has reached it. The
// state machines only set destinations and wait for IsReached. A walker can be frozen in place
// (seated) and thawed; its speed can be upgraded and is stored under "Speed_" + _agentKey.
class HumanMover final : public Component {
public:
  static constexpr const char* kTypeName = "HumanMover";
  static void Describe(TypeBuilder<HumanMover>& t);

  // --- speed ---
  float Speed() const;
  // Sets the agent's speed and stores it.
  void SetSpeed(float value);
  // The agent's speed plus `speedValue`, stored (the staff upgrades).
  void UpdateAgentSpeed(float speedValue);
  // A speed drawn from [minRandSpeed, maxRandSpeed]; not stored (passengers).
  void SetRandomSpeed(float minRandSpeed, float maxRandSpeed);

  // --- destinations ---
  // Walks to the marker from now on, following it where it moves; IsReached is false until the
  // end of a frame finds the walker within 0.3 of it.
  void SetDestination(Node* destination);
  // Walks to a point (within 0.1 is reached); IsReached keeps its value until then.
  void SetVectorDestination(const glm::vec3& destination);

  // --- freezing ---
  // Seated: the agent is off, there is no destination and the walker counts as arrived.
  void FreezeMovement();
  // Back on the floor with no destination; the caller sets the next one.
  void UnFreezeMovement();

  bool IsRunning() const { return !IsReached; }
  static float CheckDistance(const Node& currentPosition, const Node& targetPosition);

  void OnCreate() override;
  void OnFirstFrame() override;

  // --- designer data ---
  std::string _agentKey;
  NavAgent* agent = nullptr;

  // --- state ---
  NodeHandle CurrentDestination;  // a marker's node; empty once it is destroyed
  glm::vec3 CurrentVecDestination{0.0f};  // zero: none
  bool IsReached = false;
  bool IsPlaneMode = false;
  bool RandIdle = false;  // a passenger state asks for a random idle pose

private:
  static std::string CheckData(const HumanMover& mover);
  Routine DestinationRoutine();

  PlayerPrefsManager* prefs_ = nullptr;
};

}  // namespace airport
