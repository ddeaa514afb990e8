/*
 * Describes an item's data and checks it: Height is tested before Value and the first problem
 * found is returned, so with both out of range only Height is reported.
 */
#include "game/stacking/Stackable.h"

#include "platform/core/DesignerLimits.h"

namespace airport {

void Stackable::Describe(TypeBuilder<Stackable>& t) {
  t.Field<&Stackable::StackableType>("StackableType");
  t.Field<&Stackable::Height>("Height");
  t.Field<&Stackable::Value>("Value");
  t.Value<&Stackable::LocalPos>("LocalPos");
  t.Check(&Stackable::CheckData);
}

std::string Stackable::CheckData(const Stackable& item) {
  if (std::string problem = CheckRange("Height", item.Height, 0.0f, designer_limits::kDistance); !problem.empty())
    return problem;
  return CheckRange("Value", item.Value, 0.0f, designer_limits::kCash);
}

}  // namespace airport
