#pragma once

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/World.h"

namespace airport {

class Body;
class Collider;
class Node;

// A collider's shape in the world, as the physics world works with it.
struct WorldShape {
  bool sphere = false;
  glm::vec3 center{0.0f};
  float radius = 0.0f;                   // sphere
  float half[3] = {0.0f, 0.0f, 0.0f};    // box: half sizes along its axes
  glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
};

struct PhysicsSettings {
  // Side of the broad phase's grid cells on the ground (x and z), in world units, above 0: about
  // the size of the zones, so that a zone covers a handful of cells and a walker fits in one.
  float cellSize = 2.0f;
};

// Moves the bodies and reports trigger zones, at every physics step of the frame loop: first every
// moving body goes where its velocity (and its constraint) takes it, then every collider is tested
// against the zones near it (a pair counts only when at least one of the two belongs to a body), and the overlaps that began or ended since the last step are told to
// the components of both nodes: all the ends first, then all the beginnings; for each overlap the
// zone's node hears first. A collider that begins and stops overlapping between two steps reports
// nothing.
//
// One per world, created before the scene is spawned and destroyed before the world; it registers
// itself as the world's shared PhysicsWorld and as one of its systems.
class PhysicsWorld final : public WorldSystem {
public:
  explicit PhysicsWorld(World& world, PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnPhysicsStep(float step) override;

  // The overlaps found at the last step.
  std::size_t OverlapCount() const { return previous_.size(); }

  // --- used by the components ---
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Body& body);
  void Remove(Body& body);

private:
  static constexpr std::uint64_t kNeverLooked = ~std::uint64_t{0};

  // What a collider's world shape is worked out from, besides its node's world transform.
  struct ShapeInput {
    bool trigger = false;
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};  // a box's; a sphere's radius in x
    bool operator==(const ShapeInput&) const = default;
  };
  // A collider's place, and its world shape as of the current step.
  struct Slot {
    Collider* collider = nullptr;  // null: free
    Node* node = nullptr;
    bool retired = false;  // it left; its overlaps are dropped at the next step, then it is free
    bool trigger = false;
    bool root = false;     // its node has no parent
    glm::vec3 min{0.0f}, max{0.0f};
    WorldShape shape;
    // What the shape was worked out from: it is worked out again only once one of them changes.
    ShapeInput input;
    std::uint32_t transformVersion = 0;
    bool shaped = false;
    float centreReach = 0.0f;  // its half width if it looks in its centre cell, else 0
    Node* bodyRoot = nullptr;  // the node of its body (null: it has none), found when first needed
    std::uint64_t bodyRootVersion = kNeverLooked;  // the world's hierarchy version it was found at
  };

  // How a collider finds the zones near it. Most are at most a cell wide and look in the one cell
  // their centre is in (the zones are entered in the grid widened by the largest such reach);
  // wider ones look in every cell they cover; those too big for the grid test every zone.
  enum class Look : std::int32_t { None, Centre, Cells, Everything };
  struct alignas(32) Ground {
    float minX, maxX, minZ, maxZ;
    int cellX, cellZ;  // of its centre
    Look look;
    bool operator==(const Ground&) const = default;
  };

  void MoveBodies(float step);
  void UpdateShapes();
  void UpdateShape(std::uint32_t index);
  // Its ground bounds and how it looks for zones, from its bounds.
  void PlaceOnGround(std::uint32_t index);
  static ShapeInput InputOf(const Collider& collider);
  void DropRetired();
  bool ZonesAsBuilt() const { return !zonesChanged_ && reach_ == builtReach_; }
  void BuildZoneGrid();
  void FindOverlaps();
  // Sorts the pairs found for one collider, from `begin` of the step's list on.
  void SortPairsOf(std::ptrdiff_t begin);
  void LookInCentreCell(std::uint32_t collider);
  void LookInCells(std::uint32_t collider);
  void Consider(std::uint32_t zone, std::uint32_t other);
  // The node of the body the collider belongs to (its own node or an ancestor's), or null.
  Node* BodyRoot(Slot& slot);
  void DiffOverlaps();
  void Report(std::uint64_t pair, bool enter);
  int CellOf(float coordinate) const;
  std::uint32_t Bucket(int cellX, int cellZ) const;

  World& world_;
  PhysicsSettings settings_;

  std::vector<Body*> bodies_;
  std::vector<Slot> slots_;
  std::vector<Ground> ground_;  // by slot, apart so that the look-ups read one tight run
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> retiredSlots_;
  float reach_ = 0.0f;  // the largest half width of the colliders that look in their centre cell

  // The zones, in a grid of ground cells rebuilt every step by counting sort. The grid wraps
  // around: cell (x, z) goes to bucket (x mod W) + W (z mod H), so that a row of cells is a run of
  // buckets and of entries; cells far apart may share a bucket, which the bounds sort out. Bucket b
  // holds gridItems_[gridStart_[b] .. gridStart_[b + 1]), each entry carrying its zone's bounds.
  struct alignas(32) GridEntry {
    float minX, maxX, minZ, maxZ;
    int cellX;           // of this entry
    int zoneX0, zoneZ0;  // the first cell of the zone's widened range
    std::uint32_t slot;
  };
  struct CellRange {
    int x0, z0, x1, z1;
  };
  std::vector<std::uint32_t> zones_;           // in the grid, by slot
  std::vector<CellRange> zoneCells_;           // their widened ranges
  std::vector<std::uint32_t> oversizedZones_;  // too big for it: every collider tests them
  std::vector<std::uint32_t> bodyZones_;       // the zones that belong to a body, this step
  std::vector<std::uint32_t> gridStart_;
  std::vector<GridEntry> gridItems_;
  std::uint32_t rowMask_ = 0;  // H - 1
  // Zones seldom move: the grid stands until a zone comes, goes or changes its bounds, or the
  // reach it was built for changes.
  bool zonesChanged_ = true;
  float builtReach_ = -1.0f;

  // Overlapping pairs, sorted: the slot of the collider that looked in the high half, the zone's
  // in the low one. This step's and the last's.
  std::vector<std::uint64_t> current_, previous_;
  std::vector<std::uint64_t> exits_, enters_;
};

}  // namespace airport
