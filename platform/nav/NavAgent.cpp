/*
 * Connects a walking agent's node to the world's shared Navigation, which does the actual planning
 * and moving. Enabling joins it and disabling leaves it; in between, the agent keeps its
 * destination and speed and passes changes on. Without a Navigation, the distance and velocity
 * queries return zero and the agent stands still.
 */
#include "platform/nav/NavAgent.h"

#include <glm/geometric.hpp>

#include "platform/core/World.h"
#include "platform/core/DesignerLimits.h"
#include "platform/nav/Navigation.h"

namespace airport {
namespace {
constexpr float kSameDestination = 1e-3f;  // closer than this a new plan would change nothing
}  // namespace

void NavAgent::SetDestination(const glm::vec3& point) {
  if (!IsActiveAndEnabled()) return;
  if (hasDestination_ && glm::distance(point, destination_) < kSameDestination &&
      !(navigation_ && navigation_->HasArrivedAwayFrom(*this)))
    return;
  // Stored before the request, because Navigation reads the destination from the agent, and reads
  // it again when the agent rejoins the crowd.
  destination_ = point;
  hasDestination_ = true;
  if (navigation_) navigation_->RequestDestination(*this);
}

float NavAgent::RemainingDistance() const {
  return navigation_ && hasDestination_ ? navigation_->RemainingDistance(*this) : 0.0f;
}

glm::vec3 NavAgent::Velocity() const { return navigation_ ? navigation_->Velocity(*this) : glm::vec3(0.0f); }

void NavAgent::SetSpeed(float value) {
  speed = value < 0.0f ? 0.0f : value;
  if (navigation_) navigation_->ApplyParameters(*this);
}

void NavAgent::OnEnabled() {
  navigation_ = GetWorld().Shared<Navigation>();
  if (!navigation_) {
    GetWorld().Log().Write("NavAgent on '" + GetNode().Path() + "': the world has no navigation, so it stands still");
    return;
  }
  navigation_->AddAgent(*this);
}

void NavAgent::OnDisabled() {
  if (navigation_) navigation_->RemoveAgent(*this);
  navigation_ = nullptr;
  hasDestination_ = false;
}

std::string NavAgent::CheckData(const NavAgent& agent) {
  if (std::string problem = CheckRange("speed", agent.speed, 0.0f, designer_limits::kSpeed); !problem.empty())
    return problem;
  // Negated so that NaN, which fails every ordering comparison, is rejected too.
  if (!(agent.acceleration > 0.0f)) return "acceleration: must be above 0";
  if (!(agent.angularSpeed >= 0.0f)) return "angularSpeed: must be 0 or more";
  return "";
}

}  // namespace airport
