#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace airport {

// A gate's two flight paths, each handed out one marker at a time in flying order. A path that
// has been used up starts again from its first marker, so every flight flies the whole of both.
class PlanePathManager final : public Component {
public:
  static constexpr const char* kTypeName = "PlanePathManager";
  static void Describe(TypeBuilder<PlanePathManager>& t);

  // The next marker of the path; false, with the path rewound to its start, when it is used up.
  bool GetTakeOffPath(Node*& path);
  bool GetLandPath(Node*& path);
  bool HasNoPathTakeOff() const { return TakeOffIndex >= static_cast<int>(TakeOffPathList.size()); }
  bool HasNoPathLand() const { return LandIndex >= static_cast<int>(LandPathList.size()); }

  // --- designer data ---
  std::vector<Node*> TakeOffPathList;
  std::vector<Node*> LandPathList;  // ends at the parking place

  // --- state ---
  int TakeOffIndex = 0;  // the next marker of each path
  int LandIndex = 0;

private:
  static std::string CheckData(const PlanePathManager& paths);
};

}  // namespace airport
