#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace airport {

// The star levels the designer set: `maxLevelList` holds the star thresholds, cumulative totals in
// increasing order (the level at index i ends when the total reaches entry i), `levelList` the
// level number shown at each index. A total at or above the last threshold is the maximum level,
// which a level up never passes: the index then stays at the last threshold's.
//
// Reads the two lists of its owner, which must outlive it and keep the shape Check accepts.
class XPLevel {
public:
  XPLevel(const std::vector<std::int32_t>& maxLevelList, const std::vector<std::int32_t>& levelList)
      : maxLevelList_(maxLevelList), levelList_(levelList) {}

  // Empty when the lists are sound, else a message naming the list.
  static std::string Check(const std::vector<std::int32_t>& maxLevelList, const std::vector<std::int32_t>& levelList);

  // The last threshold.
  std::int32_t MaxLevel() const { return maxLevelList_.back(); }
  bool IsMaxLevel(float total) const { return total >= static_cast<float>(MaxLevel()); }
  // A total that reaches the threshold at `index`, below the maximum, rises one level.
  bool ReachesNextLevel(std::int32_t index, float total) const {
    return !IsMaxLevel(total) && total >= static_cast<float>(Threshold(index));
  }

  std::int32_t Threshold(std::int32_t index) const { return maxLevelList_[static_cast<std::size_t>(index)]; }
  std::int32_t LevelNumber(std::int32_t index) const { return levelList_[static_cast<std::size_t>(index)]; }
  std::int32_t LastLevelNumber() const { return levelList_.back(); }

  // Whether a stored index names a threshold; one that does not (the thresholds were shortened
  // since it was saved, or the store was edited) is replaced by the nearest that does.
  bool IsIndex(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < maxLevelList_.size();
  }
  std::int32_t NearestIndex(std::int32_t index) const;

private:
  const std::vector<std::int32_t>& maxLevelList_;
  const std::vector<std::int32_t>& levelList_;
};

}  // namespace airport
