#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/nav/NavSettings.h"
#include "platform/nav/NavShapes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace airport {

// The navigation mesh of a scene: the floors' top faces, less the obstacles' footprints widened by
// the agent radius. Built once from boxes; afterwards read only.
class WalkableArea {
public:
  // Builds the area; null when it cannot be built, with the reason in `error`.
  static std::unique_ptr<WalkableArea> Build(std::span<const NavBox> floors, std::span<const NavBox> obstacles,
                                             const NavSettings& settings, std::string& error);
  WalkableArea(const WalkableArea&) = delete;
  WalkableArea& operator=(const WalkableArea&) = delete;
  ~WalkableArea();

  // Where a body's last move ended on the area: a move that starts over the same part of it
  // needs no search for where it stands. Kept by whoever moves the body; any value is safe.
  struct Footing {
    std::uint64_t polygon = 0;
  };
  // Where a body that tries to move from `from` to `to` ends up on the floor: walls and furniture
  // stop it and it slides along them. Only the horizontal move is constrained; the height is
  // `to`'s. A body far from any floor moves freely.
  glm::vec3 ClampMove(const glm::vec3& from, const glm::vec3& to, Footing& footing) const;
  glm::vec3 ClampMove(const glm::vec3& from, const glm::vec3& to) const {
    Footing unknown;
    return ClampMove(from, to, unknown);
  }
  // The nearest point of the area within reach of `point`, if there is one.
  bool NearestPoint(const glm::vec3& point, glm::vec3& nearest) const;
  // The shortest way over the area between the points nearest `from` and `to`: the corners to walk
  // through, the start first and the end last. False, with no corners, when an end lies off the
  // area or the area does not join them.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;

  dtNavMesh& Mesh() const { return *mesh_; }
  int PolygonCount() const { return polygonCount_; }
  const NavSettings& Settings() const { return settings_; }

private:
  WalkableArea();
  // Whether `point` lies over the polygon, seen from above, and within `reach` of its height.
  bool IsOver(std::uint64_t polygon, const glm::vec3& point, float reach) const;

  NavSettings settings_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  // Every polygon passes. Made once: making one sets the cost of each of 64 kinds of area.
  std::unique_ptr<const dtQueryFilter> filter_;
  int polygonCount_ = 0;
};

}  // namespace airport
