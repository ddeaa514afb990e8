/*
 * Registers itself as the constraint of its node's Body while enabled, and answers each proposed
 * move with the shared Navigation's clamped one.
 */
#include "platform/nav/StayOnWalkableArea.h"

#include "platform/core/World.h"
#include "platform/nav/Navigation.h"

namespace airport {

void StayOnWalkableArea::OnEnabled() {
  body_ = GetNode().GetComponent<Body>();
  if (!body_) {
    GetWorld().Log().Write("StayOnWalkableArea on '" + GetNode().Path() + "': the node has no Body to hold");
    return;
  }
  body_->SetConstraint(this);
}

void StayOnWalkableArea::OnDisabled() {
  // A constraint set by someone else in the meantime stays in place.
  if (body_ && body_->Constraint() == this) body_->SetConstraint(nullptr);
  body_ = nullptr;
}

glm::vec3 StayOnWalkableArea::Constrain(const glm::vec3& from, const glm::vec3& to) {
  const Navigation* navigation = GetWorld().Shared<Navigation>();
  // footing_ keeps the polygon where the last move ended, so the next can usually start there
  // without a search.
  return navigation ? navigation->ClampMove(from, to, footing_) : to;
}

}  // namespace airport
