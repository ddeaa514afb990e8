#include "platform/nav/WalkableArea.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace airport {
namespace {

// Keeps the first error Recast reports, for the one message the scene gets.
class BuildContext final : public rcContext {
public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(message, static_cast<std::size_t>(length));
  }
};

template <typename T, auto Free>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

constexpr unsigned short kWalkableFlag = 1;  // Detour's filters pass only polygons with a flag set
constexpr int kVertsPerPolygon = 6;
constexpr long kMaxCells = 16L * 1024 * 1024;  // far beyond any airport; guards against absurd floors
constexpr int kMaxVisited = 16;
// A way across the airport crosses a few dozen polygons and turns at a handful of corners.
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxPathCorners = 64;

// Corner i of a box: bit 0 picks +x, bit 1 +y, bit 2 +z.
std::array<glm::vec3, 8> Corners(const NavBox& box) {
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corners[static_cast<std::size_t>(i)] = box.center + box.rotation * (sign * box.halfSize);
  }
  return corners;
}

// The face of a box that looks most upwards, as two triangles: the floor that a box gives.
void AppendTopFace(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris) {
  static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  static constexpr glm::vec3 kNormals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  int top = 0;
  for (int f = 1; f < 6; ++f)
    if ((box.rotation * kNormals[f]).y > (box.rotation * kNormals[top]).y) top = f;
  const auto corners = Corners(box);
  const int base = static_cast<int>(verts.size() / 3);
  for (const int corner : kFaces[top]) {
    const glm::vec3& c = corners[static_cast<std::size_t>(corner)];
    verts.insert(verts.end(), {c.x, c.y, c.z});
  }
  // Recast takes (v1 - v0) x (v2 - v0) as a triangle's normal; it must point out of the box.
  const glm::vec3& a = corners[static_cast<std::size_t>(kFaces[top][0])];
  const glm::vec3& b = corners[static_cast<std::size_t>(kFaces[top][1])];
  const glm::vec3& c = corners[static_cast<std::size_t>(kFaces[top][2])];
  if (glm::dot(glm::cross(b - a, c - a), box.rotation * kNormals[top]) >= 0.0f)
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  else
    tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// The footprint of a box seen from above (the convex hull of its corners), as Recast's polygon.
// Recast cuts out the cells whose centres lie inside, so a box is made at least a little more than
// a cell wide and deep: a wall thinner than a cell then has no gaps.
int Footprint(const NavBox& box, float cellSize, float* out /* 8 x 3 */, float& minY, float& maxY) {
  NavBox widened = box;
  widened.halfSize.x = std::max(box.halfSize.x, 0.6f * cellSize);
  widened.halfSize.z = std::max(box.halfSize.z, 0.6f * cellSize);
  const auto corners = Corners(widened);
  std::array<glm::vec2, 8> points;
  minY = maxY = corners[0].y;
  for (std::size_t i = 0; i < 8; ++i) {
    points[i] = {corners[i].x, corners[i].z};
    minY = std::min(minY, corners[i].y);
    maxY = std::max(maxY, corners[i].y);
  }
  std::sort(points.begin(), points.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::array<glm::vec2, 16> hull;
  int n = 0;
  for (std::size_t i = 0; i < 8; ++i) {  // lower chain
    while (n >= 2 && cross(hull[n - 2], hull[n - 1], points[i]) <= 0.0f) --n;
    hull[n++] = points[i];
  }
  for (int i = 6, lower = n + 1; i >= 0; --i) {  // upper chain
    while (n >= lower && cross(hull[n - 2], hull[n - 1], points[static_cast<std::size_t>(i)]) <= 0.0f) --n;
    hull[n++] = points[static_cast<std::size_t>(i)];
  }
  --n;  // the last point repeats the first
  for (int i = 0; i < n; ++i) {
    out[i * 3 + 0] = hull[static_cast<std::size_t>(i)].x;
    out[i * 3 + 1] = 0.0f;
    out[i * 3 + 2] = hull[static_cast<std::size_t>(i)].y;
  }
  return n;
}

}  // namespace

std::unique_ptr<WalkableArea> WalkableArea::Build(std::span<const NavBox> floors, std::span<const NavBox> obstacles,
                                                  const NavSettings& s, std::string& error) {
  error.clear();
  if (floors.empty()) {
    error = "there is no walkable floor (NavFloor) in the scene";
    return nullptr;
  }
  BuildContext ctx;
  auto failed = [&](const char* step) {
    error = std::string("the walkable area could not be built (") + step +
            (ctx.firstError.empty() ? "" : ": " + ctx.firstError) + ")";
    return nullptr;
  };

  std::vector<float> verts;
  std::vector<int> tris;
  verts.reserve(floors.size() * 12);
  tris.reserve(floors.size() * 6);
  for (const NavBox& floor : floors) AppendTopFace(floor, verts, tris);
  const int vertCount = static_cast<int>(verts.size() / 3);
  const int triCount = static_cast<int>(tris.size() / 3);

  // Bounds snapped to the voxel grid, so that heights on multiples of the cell height stay exact.
  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), vertCount, bmin, bmax);
  bmin[0] = std::floor(bmin[0] / s.cellSize) * s.cellSize - s.cellSize;
  bmin[2] = std::floor(bmin[2] / s.cellSize) * s.cellSize - s.cellSize;
  bmin[1] = std::floor(bmin[1] / s.cellHeight) * s.cellHeight - s.cellHeight;
  bmax[0] += s.cellSize;
  bmax[2] += s.cellSize;
  bmax[1] += s.agentHeight + s.cellHeight;
  int width = 0, height = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &width, &height);
  if (static_cast<long>(width) * height > kMaxCells) {
    error = "the floors span " + std::to_string(width) + " x " + std::to_string(height) +
            " cells, too many to build; make them smaller or the cell size larger";
    return nullptr;
  }

  const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  const int walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, s.cellSize, s.cellHeight))
    return failed("heightfield");
  std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, s.maxSlope, verts.data(), vertCount, tris.data(), triCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), vertCount, tris.data(), areas.data(), triCount, *solid, walkableClimb))
    return failed("rasterising the floors");
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
    return failed("compact heightfield");
  solid.reset();

  // Obstacles are cut out before the erosion, so that agents keep the radius from them as from walls.
  // Recast voxelises a floor one cell above its true height; the obstacles' heights follow suit.
  float footprint[16 * 3];
  for (const NavBox& obstacle : obstacles) {
    float minY = 0.0f, maxY = 0.0f;
    const int n = Footprint(obstacle, s.cellSize, footprint, minY, maxY);
    if (n >= 3)
      rcMarkConvexPolyArea(&ctx, footprint, n, minY - s.agentHeight + s.cellHeight, maxY + s.cellHeight, RC_NULL_AREA,
                           *chf);
  }
  if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return failed("keeping the agent radius");
  if (!rcBuildDistanceField(&ctx, *chf)) return failed("distance field");
  constexpr int kMinRegionArea = 8 * 8, kMergeRegionArea = 20 * 20;
  if (!rcBuildRegions(&ctx, *chf, 0, kMinRegionArea, kMergeRegionArea)) return failed("regions");

  ContourSet contours(rcAllocContourSet());
  const int maxEdgeLength = static_cast<int>(12.0f / s.cellSize);
  if (!contours || !rcBuildContours(&ctx, *chf, 1.3f, maxEdgeLength, *contours)) return failed("contours");
  PolyMesh polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, kVertsPerPolygon, *polys)) return failed("polygons");
  if (polys->npolys == 0) {
    error = "the obstacles and the agent radius leave no floor to walk on";
    return nullptr;
  }
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, s.cellSize * 6.0f, s.cellHeight, *detail))
    return failed("heights");
  // Back down the cell that voxelising added, so that agents stand on the floors' true height.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= s.cellHeight;
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.bmin[1] -= s.cellHeight;  // the polygons' corners, stored in cells above bmin, come down a cell too
  params.bmax[1] -= s.cellHeight;
  params.cs = s.cellSize;
  params.ch = s.cellHeight;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return failed("navigation data; the area has too many corners");

  std::unique_ptr<WalkableArea> area(new WalkableArea());
  area->settings_ = s;
  area->polygonCount_ = polys->npolys;
  area->mesh_ = dtAllocNavMesh();
  if (!area->mesh_ || dtStatusFailed(area->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh frees the data only once it holds it
    return failed("navigation mesh");
  }
  area->query_ = dtAllocNavMeshQuery();
  constexpr int kSearchNodes = 2048;
  if (!area->query_ || dtStatusFailed(area->query_->init(area->mesh_, kSearchNodes))) return failed("navigation query");
  return area;
}

WalkableArea::WalkableArea() : filter_(std::make_unique<const dtQueryFilter>()) {}

WalkableArea::~WalkableArea() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

bool WalkableArea::NearestPoint(const glm::vec3& point, glm::vec3& nearest) const {
  const float extents[3] = {2.0f, settings_.agentHeight, 2.0f};
  const dtQueryFilter& filter = *filter_;
  dtPolyRef ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(glm::value_ptr(point), extents, &filter, &ref, glm::value_ptr(nearest))))
    return false;
  return ref != 0;
}

glm::vec3 WalkableArea::ClampMove(const glm::vec3& from, const glm::vec3& to, Footing& footing) const {
  const float extents[3] = {2.0f, settings_.agentHeight, 2.0f};
  const dtQueryFilter& filter = *filter_;
  // Over the polygon of the last move, within the search's reach in height, it starts there: the
  // search would find that polygon. The move's height plays no part in it, so the start needs no
  // height of its own.
  dtPolyRef start = static_cast<dtPolyRef>(footing.polygon);
  glm::vec3 startPos = from;
  if (start != footing.polygon || !IsOver(start, from, extents[1])) {
    start = 0;
    if (dtStatusFailed(query_->findNearestPoly(glm::value_ptr(from), extents, &filter, &start, glm::value_ptr(startPos))) ||
        start == 0)
      return to;
  }
  const glm::vec3 target(to.x, startPos.y, to.z);
  glm::vec3 result;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  if (dtStatusFailed(query_->moveAlongSurface(start, glm::value_ptr(startPos), glm::value_ptr(target), &filter,
                                              glm::value_ptr(result), visited, &visitedCount, kMaxVisited)))
    return to;
  footing.polygon = visitedCount > 0 ? visited[visitedCount - 1] : 0;  // the move ends on the last one
  return {result.x, to.y, result.z};
}

bool WalkableArea::IsOver(std::uint64_t polygon, const glm::vec3& point, float reach) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh_->getTileAndPolyByRef(static_cast<dtPolyRef>(polygon), &tile, &poly)) ||
      poly->getType() != DT_POLYTYPE_GROUND)
    return false;
  // Its corners' heights stand for the floor's, which lies between them on the level floors of a
  // building; the search by the height under the point walks the polygon's detail for the same answer.
  float corners[DT_VERTS_PER_POLYGON * 3];
  float low = std::numeric_limits<float>::infinity(), high = -low;
  for (int i = 0; i < poly->vertCount; ++i) {
    const float* corner = &tile->verts[poly->verts[i] * 3];
    std::copy(corner, corner + 3, &corners[i * 3]);
    low = std::min(low, corner[1]);
    high = std::max(high, corner[1]);
  }
  return point.y >= low - reach && point.y <= high + reach &&
         dtPointInPolygon(glm::value_ptr(point), corners, poly->vertCount);
}

bool WalkableArea::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
  corners.clear();
  const float extents[3] = {2.0f, settings_.agentHeight, 2.0f};
  const dtQueryFilter& filter = *filter_;
  dtPolyRef start = 0, end = 0;
  glm::vec3 startPos, endPos;
  if (dtStatusFailed(query_->findNearestPoly(glm::value_ptr(from), extents, &filter, &start, glm::value_ptr(startPos))) ||
      dtStatusFailed(query_->findNearestPoly(glm::value_ptr(to), extents, &filter, &end, glm::value_ptr(endPos))) ||
      start == 0 || end == 0)
    return false;
  dtPolyRef polygons[kMaxPathPolygons];
  int polygonCount = 0;
  const dtStatus found = query_->findPath(start, end, glm::value_ptr(startPos), glm::value_ptr(endPos), &filter,
                                          polygons, &polygonCount, kMaxPathPolygons);
  // A partial or cut-short path ends wherever the search stopped: not a way to the end.
  auto shortOfTheEnd = [](dtStatus status) {
    return dtStatusFailed(status) || dtStatusDetail(status, DT_PARTIAL_RESULT) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  };
  if (shortOfTheEnd(found) || polygonCount == 0) return false;
  float points[kMaxPathCorners * 3];
  int pointCount = 0;
  const dtStatus straightened = query_->findStraightPath(glm::value_ptr(startPos), glm::value_ptr(endPos), polygons,
                                                         polygonCount, points, nullptr, nullptr, &pointCount, kMaxPathCorners);
  if (shortOfTheEnd(straightened) || pointCount == 0) return false;
  for (int i = 0; i < pointCount; ++i) corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
  return true;
}

}  // namespace airport
