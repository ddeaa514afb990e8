/*
 * Keeps a panel's opacity in 0..1: SetOpacity corrects what code passes in, CheckData returns a
 * message for a value outside.
 */
#include "platform/ui/PanelGroup.h"

#include <algorithm>
#include <cmath>

namespace airport {

void PanelGroup::Describe(TypeBuilder<PanelGroup>& t) {
  t.Field<&PanelGroup::opacity_>("opacity");
  t.Check(&PanelGroup::CheckData);
}

// NaN would pass through the clamp, so it is caught before.
void PanelGroup::SetOpacity(float opacity) { opacity_ = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f); }

std::string PanelGroup::CheckData(const PanelGroup& group) {
  const bool inRange = group.opacity_ >= 0.0f && group.opacity_ <= 1.0f;
  return inRange ? "" : "opacity: must be between 0 and 1";
}

}  // namespace airport
