/*
 * Registers a skin's list of sit points and checks that no entry is null.
 */
#include "game/gates/PlaneSkinTfManager.h"

#include <string>

namespace airport {

void PlaneSkinTfManager::Describe(TypeBuilder<PlaneSkinTfManager>& t) {
  t.Field<&PlaneSkinTfManager::PlaneSitTransformList>("PlaneSitTransformList");
  t.Check(&PlaneSkinTfManager::CheckData);
}

std::string PlaneSkinTfManager::CheckData(const PlaneSkinTfManager& sits) {
  // An empty list passes; otherwise the first null entry is reported by its index.
  for (std::size_t i = 0; i < sits.PlaneSitTransformList.size(); ++i)
    if (!sits.PlaneSitTransformList[i])
      return "PlaneSitTransformList[" + std::to_string(i) + "]: must name a sit point";
  return "";
}

}  // namespace airport
