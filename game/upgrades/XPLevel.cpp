/*
 * Checks the designer's star level lists and pulls a stray index back to the nearest threshold.
 */
#include "game/upgrades/XPLevel.h"

#include <algorithm>

namespace airport {

std::string XPLevel::Check(const std::vector<std::int32_t>& maxLevelList, const std::vector<std::int32_t>& levelList) {
  if (maxLevelList.empty()) return "MaxLevelList: needs at least one star threshold";
  // Equal neighbours are refused too: a level between them would end at the very total that began
  // it.
  for (std::size_t i = 1; i < maxLevelList.size(); ++i)
    if (maxLevelList[i] <= maxLevelList[i - 1])
      return "MaxLevelList: the star thresholds must increase, found " + std::to_string(maxLevelList[i]) + " after " +
             std::to_string(maxLevelList[i - 1]);
  // Extra level numbers are accepted; only a threshold without one is an error.
  if (levelList.size() < maxLevelList.size())
    return "LevelList: needs a level number for each of the " + std::to_string(maxLevelList.size()) +
           " star thresholds, found " + std::to_string(levelList.size());
  return "";
}

// Needs a list with at least one threshold, as Check demands; otherwise the upper bound would be
// -1, below the lower.
std::int32_t XPLevel::NearestIndex(std::int32_t index) const {
  return std::clamp(index, 0, static_cast<std::int32_t>(maxLevelList_.size()) - 1);
}

}  // namespace airport
