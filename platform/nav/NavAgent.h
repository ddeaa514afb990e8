#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "platform/core/Component.h"

namespace airport {

class Navigation;

// A walker on the walkable area: given a destination point it walks there at its speed, steering
// round walls, furniture and other agents, and its node follows. Disabling it takes it off the
// area (its node can then be placed freely) and forgets its destination; enabling it puts it back
// where its node stands.
class NavAgent final : public Component {
public:
  static constexpr const char* kTypeName = "NavAgent";
  static void Describe(TypeBuilder<NavAgent>& t) {
    t.Field<&NavAgent::speed>("speed");
    t.Field<&NavAgent::acceleration>("acceleration");
    t.Field<&NavAgent::angularSpeed>("angularSpeed");
    t.Field<&NavAgent::obstacleAvoidance>("obstacleAvoidance");
    t.Check(&NavAgent::CheckData);
  }

  // --- walking ---
  // Walks to the nearest walkable point to `point`. Ignored while disabled. Setting the
  // destination it already has changes nothing, unless it had arrived and has been pushed well
  // off it since: then it walks back.
  void SetDestination(const glm::vec3& point);
  bool HasDestination() const { return hasDestination_; }
  const glm::vec3& Destination() const { return destination_; }
  // Along the path still ahead (0 without a destination).
  float RemainingDistance() const;
  glm::vec3 Velocity() const;
  // Placed on the walkable area: walking with the crowd, or resting at its destination.
  bool IsOnWalkableArea() const { return crowdIndex_ >= 0 || resting_; }

  // --- settings ---
  float Speed() const { return speed; }
  void SetSpeed(float value);

  void OnEnabled() override;
  void OnDisabled() override;

  // --- designer data (read when the agent joins the walkable area) ---
  float acceleration = 8.0f;    // scene units per second squared
  float angularSpeed = 360.0f;  // the fastest turn towards the walking direction, degrees per second
  bool obstacleAvoidance = true;

private:
  friend class Navigation;
  static std::string CheckData(const NavAgent& agent);

  float speed = 3.5f;  // designer data too, scene units per second; changed in play through SetSpeed

  Navigation* navigation_ = nullptr;
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  bool resting_ = false;          // arrived: out of the crowd until its next destination
  bool closingIn_ = false;        // near its destination: straight for it, little room kept...
  float closingInShare_ = 1.0f;   // ...and this share of its speed, falling to 0 at the end
  bool company_ = true;           // others walk near it: it steers round them
  int nearSteps_ = 0;             // steps of the crowd near its destination...
  float nearFrom_ = 0.0f;         // ...since it was this far from it
  int stillSteps_ = 0;            // steps of the crowd in a row in which it hardly moved
  bool reportedOffArea_ = false;  // said once that it or its destination is off the walkable area
  bool turning_ = false;          // its last step went fast enough to turn it towards `facing_`
  glm::vec3 destination_{0.0f};
  glm::vec3 target_{0.0f};    // the walkable point nearest the destination
  glm::vec3 stepFrom_{0.0f};  // its crowd position at the last step but one...
  glm::vec3 stepTo_{0.0f};    // ...and at the last step
  glm::vec3 shown_{0.0f};     // the position last given to the node
  glm::quat facing_{1.0f, 0.0f, 0.0f, 0.0f};  // the way it walks, as of the last step
};

}  // namespace airport
