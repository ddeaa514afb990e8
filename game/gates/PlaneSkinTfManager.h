#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace airport {

// The sit points of one plane skin: entry i is where the plane's seat marker i goes while the skin
// is shown.
class PlaneSkinTfManager final : public Component {
public:
  static constexpr const char* kTypeName = "PlaneSkinTfManager";
  static void Describe(TypeBuilder<PlaneSkinTfManager>& t);

  // --- designer data ---
  std::vector<Node*> PlaneSitTransformList;

private:
  static std::string CheckData(const PlaneSkinTfManager& sits);
};

}  // namespace airport
