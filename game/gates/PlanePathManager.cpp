/*
 * Walks two marker lists, one for take-off and one for landing, with a separate index for each, so
 * progress on one path leaves the other alone. Both getters share NextMarker, which also does the
 * rewinding.
 */
#include "game/gates/PlanePathManager.h"

#include <string>

namespace airport {

namespace {
bool NextMarker(const std::vector<Node*>& list, int& index, Node*& path) {
  path = nullptr;
  // With 3 markers, three calls give entries 0, 1 and 2; the fourth returns false and sets the
  // index to 0, and the fifth gives entry 0 again. An empty list returns false at each call.
  if (index >= static_cast<int>(list.size())) {
    index = 0;
    return false;
  }
  path = list[static_cast<std::size_t>(index)];
  ++index;
  return true;
}

std::string CheckMarkers(const std::vector<Node*>& list, const char* field) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i]) return std::string(field) + "[" + std::to_string(i) + "]: must name a marker";
  return "";
}
}  // namespace

void PlanePathManager::Describe(TypeBuilder<PlanePathManager>& t) {
  t.Field<&PlanePathManager::TakeOffPathList>("TakeOffPathList");
  t.Field<&PlanePathManager::LandPathList>("LandPathList");
  t.Value<&PlanePathManager::TakeOffIndex>("TakeOffIndex");
  t.Value<&PlanePathManager::LandIndex>("LandIndex");
  t.Check(&PlanePathManager::CheckData);
}

// The plane flies to each marker without looking.
std::string PlanePathManager::CheckData(const PlanePathManager& paths) {
  std::string problem = CheckMarkers(paths.TakeOffPathList, "TakeOffPathList");
  return problem.empty() ? CheckMarkers(paths.LandPathList, "LandPathList") : problem;
}

bool PlanePathManager::GetTakeOffPath(Node*& path) { return NextMarker(TakeOffPathList, TakeOffIndex, path); }

bool PlanePathManager::GetLandPath(Node*& path) { return NextMarker(LandPathList, LandIndex, path); }

}  // namespace airport
