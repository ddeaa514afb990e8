#include "platform/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace airport {

namespace {

// A collider or zone spanning more grid cells than this is kept out of the grid.
constexpr int kMaxCellsPerCollider = 256;
// Cell coordinates stay well inside int range.
constexpr float kMaxCellCoordinate = 1.0e6f;
// The width W of the wrapping grid, in cells: the airport's width fits in one row.
constexpr std::uint32_t kRowCells = 64;

// Keyed by the collider that looked first, so that pairs come out of the colliders' loop in order.
std::uint64_t PairKey(std::uint32_t looker, std::uint32_t zone) { return (static_cast<std::uint64_t>(looker) << 32) | zone; }
std::uint32_t Looker(std::uint64_t pair) { return static_cast<std::uint32_t>(pair >> 32); }
std::uint32_t Zone(std::uint64_t pair) { return static_cast<std::uint32_t>(pair & 0xffffffffu); }

// Whether two ground bounds meet, in one branch: most zones looked at are passed by.
template <typename A, typename B>
bool BoundsMeet(const A& a, const B& b) {
  const int meet = int{a.minX <= b.maxX} & int{b.minX <= a.maxX} & int{a.minZ <= b.maxZ} & int{b.minZ <= a.maxZ};
  return meet != 0;
}

bool IsZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

bool IsBodyNode(const Node& node) {
  for (const auto& c : node.Components())
    if (&c->Type() == &ComponentTypeOf<Body>()) return true;
  return false;
}

// --- narrow phase ---

float Dot(const glm::vec3& a, const glm::vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  const glm::vec3 d = b.center - a.center;
  const float reach = a.radius + b.radius;
  return Dot(d, d) <= reach * reach;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
  const glm::vec3 d = sphere.center - box.center;
  float outside = 0.0f;  // squared distance from the sphere's centre to the box
  for (int i = 0; i < 3; ++i) {
    const float excess = std::fabs(Dot(d, box.axes[i])) - box.half[i];
    if (excess > 0.0f) outside += excess * excess;
  }
  return outside <= sphere.radius * sphere.radius;
}

// Separating axes of two oriented boxes: the three faces of each and the nine edge pairs.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  constexpr float kParallel = 1e-6f;  // keeps near-parallel edge axes from reading as separating
  const float* ha = a.half;
  const float* hb = b.half;
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallel;
    }
  const glm::vec3 d = b.center - a.center;
  const float t[3] = {Dot(d, a.axes[0]), Dot(d, a.axes[1]), Dot(d, a.axes[2])};
  for (int i = 0; i < 3; ++i) {
    const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (a.sphere && b.sphere) return SphereSphere(a, b);
  if (a.sphere) return SphereBox(a, b);
  if (b.sphere) return SphereBox(b, a);
  return BoxBox(a, b);
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world, PhysicsSettings settings) : world_(world), settings_(settings) {
  bodies_.reserve(256);
  slots_.reserve(1024);
  ground_.reserve(1024);
  freeSlots_.reserve(256);
  retiredSlots_.reserve(256);
  gridItems_.reserve(2048);
  zones_.reserve(256);
  bodyZones_.reserve(64);
  zoneCells_.reserve(256);
  current_.reserve(1024);
  previous_.reserve(1024);
  exits_.reserve(256);
  enters_.reserve(256);
  world_.AddSystem(*this, SystemOrder::Physics);
  world_.SetShared<PhysicsWorld>(this);
}

PhysicsWorld::~PhysicsWorld() {
  for (Slot& slot : slots_)
    if (slot.collider) slot.collider->slot_ = Collider::kNoSlot;
  for (Body* body : bodies_) body->index_ = Body::kNoIndex;
  world_.RemoveSystem(*this);
  if (world_.Shared<PhysicsWorld>() == this) world_.SetShared<PhysicsWorld>(nullptr);
}

// --- membership ---

void PhysicsWorld::Add(Collider& collider) {
  if (collider.slot_ != Collider::kNoSlot) return;
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    ground_.emplace_back();
  }
  slots_[index] = Slot{};
  slots_[index].collider = &collider;
  slots_[index].node = &collider.GetNode();
  ground_[index].look = Look::None;
  collider.slot_ = index;
}

void PhysicsWorld::Remove(Collider& collider) {
  const std::uint32_t index = collider.slot_;
  if (index == Collider::kNoSlot) return;
  collider.slot_ = Collider::kNoSlot;
  // The node stays known until the next step: reports still due in this one may name it.
  slots_[index].collider = nullptr;
  slots_[index].retired = true;
  if (slots_[index].trigger) zonesChanged_ = true;
  ground_[index].look = Look::None;
  retiredSlots_.push_back(index);
}

void PhysicsWorld::Add(Body& body) {
  if (body.index_ != Body::kNoIndex) return;
  body.index_ = static_cast<std::uint32_t>(bodies_.size());
  bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Body& body) {
  const std::uint32_t index = body.index_;
  if (index == Body::kNoIndex) return;
  body.index_ = Body::kNoIndex;
  bodies_[index] = bodies_.back();
  bodies_[index]->index_ = index;
  bodies_.pop_back();
}

// --- the step ---

void PhysicsWorld::OnPhysicsStep(float step) {
  MoveBodies(step);
  UpdateShapes();
  DropRetired();
  BuildZoneGrid();
  FindOverlaps();
  DiffOverlaps();
  // Reports may switch colliders off or on; that takes effect at the next step.
  for (const std::uint64_t pair : exits_) Report(pair, false);
  for (const std::uint64_t pair : enters_) Report(pair, true);
}

void PhysicsWorld::MoveBodies(float step) {
  for (Body* body : bodies_) {
    if (body->isKinematic || !body->IsActiveAndEnabled()) continue;
    if (IsZero(body->velocity)) continue;
    Node& node = body->GetNode();
    // A root's local position is its world position, with no matrix to bring up to date.
    const glm::vec3 from = node.Parent() ? node.Position() : node.LocalPosition();
    glm::vec3 to = from + body->velocity * step;
    if (body->constraint_) to = body->constraint_->Constrain(from, to);
    node.SetPosition(to);
  }
}

void PhysicsWorld::UpdateShapes() {
  reach_ = 0.0f;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Collider* collider = slots_[i].collider;
    if (!collider) continue;
    // A node destroyed during this frame is still listed until the frame ends; it has left already.
    if (!collider->IsActiveAndEnabled()) {
      Remove(*collider);
      continue;
    }
    UpdateShape(i);
    reach_ = std::max(reach_, slots_[i].centreReach);
  }
}

PhysicsWorld::ShapeInput PhysicsWorld::InputOf(const Collider& collider) {
  ShapeInput input{collider.isTrigger, collider.center, glm::vec3(0.0f)};
  if (collider.GetShape() == Collider::Shape::Sphere)
    input.size.x = static_cast<const SphereCollider&>(collider).radius;
  else
    input.size = static_cast<const BoxCollider&>(collider).size;
  return input;
}

void PhysicsWorld::UpdateShape(std::uint32_t index) {
  Slot& slot = slots_[index];
  WorldShape& shape = slot.shape;
  const Collider& collider = *slot.collider;
  const Node& node = *slot.node;
  // Most colliders stand still (zones, piles, furniture): their shapes hold.
  node.LocalToWorld();  // read, so that the node's next move changes its version
  const ShapeInput input = InputOf(collider);
  if (slot.shaped && slot.transformVersion == node.TransformVersion() && slot.input == input) return;
  slot.shaped = true;
  slot.transformVersion = node.TransformVersion();
  slot.input = input;
  slot.centreReach = 0.0f;
  const bool wasZone = slot.trigger;
  slot.trigger = collider.isTrigger;
  slot.root = !node.Parent();
  shape.sphere = collider.GetShape() == Collider::Shape::Sphere;
  if (shape.sphere && slot.root && IsZero(collider.center)) {
    // The common walker: a ball around a root node needs no turning at all.
    const glm::vec3& s = node.LocalScale();
    const float largest = std::max(std::max(std::fabs(s.x), std::fabs(s.y)), std::fabs(s.z));
    shape.center = node.LocalPosition();
    shape.radius = static_cast<const SphereCollider&>(collider).radius * largest;
    slot.min = shape.center - shape.radius;
    slot.max = shape.center + shape.radius;
  } else {
    glm::vec3 axis[3];
    if (slot.root) {
      // A root's world transform is its local one: no matrix product needed.
      const glm::mat3 turn = glm::mat3_cast(node.LocalRotation());
      const glm::vec3& s = node.LocalScale();
      axis[0] = turn[0] * s.x, axis[1] = turn[1] * s.y, axis[2] = turn[2] * s.z;
      shape.center = node.LocalPosition() + turn * (s * collider.center);
    } else {
      const glm::mat4& m = node.LocalToWorld();
      axis[0] = glm::vec3(m[0]), axis[1] = glm::vec3(m[1]), axis[2] = glm::vec3(m[2]);
      shape.center = glm::vec3(m * glm::vec4(collider.center, 1.0f));
    }
    const float scale[3] = {glm::length(axis[0]), glm::length(axis[1]), glm::length(axis[2])};
    glm::vec3 extent;
    if (shape.sphere) {
      shape.radius = static_cast<const SphereCollider&>(collider).radius * std::max(std::max(scale[0], scale[1]), scale[2]);
      extent = glm::vec3(shape.radius);
    } else {
      const glm::vec3 size = glm::abs(static_cast<const BoxCollider&>(collider).size);
      const float sizes[3] = {size.x, size.y, size.z};
      const glm::vec3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // for a flattened axis
      extent = glm::vec3(0.0f);
      for (int i = 0; i < 3; ++i) {
        shape.half[i] = 0.5f * sizes[i] * scale[i];
        shape.axes[i] = scale[i] > 0.0f ? axis[i] / scale[i] : units[i];
        extent += glm::abs(shape.axes[i]) * shape.half[i];
      }
    }
    slot.min = shape.center - extent;
    slot.max = shape.center + extent;
  }
  const Ground was = ground_[index];
  PlaceOnGround(index);
  if (wasZone != slot.trigger || (slot.trigger && was != ground_[index])) zonesChanged_ = true;
}

void PhysicsWorld::PlaceOnGround(std::uint32_t index) {
  Slot& slot = slots_[index];
  Ground& g = ground_[index];
  g.minX = slot.min.x, g.maxX = slot.max.x, g.minZ = slot.min.z, g.maxZ = slot.max.z;
  const float inverseCell = 1.0f / settings_.cellSize;
  // Written so that NaN fails it too.
  const bool inRange = slot.min.x * inverseCell >= -kMaxCellCoordinate && slot.max.x * inverseCell <= kMaxCellCoordinate &&
                       slot.min.z * inverseCell >= -kMaxCellCoordinate && slot.max.z * inverseCell <= kMaxCellCoordinate;
  if (!inRange) {
    g.look = Look::Everything;
    return;
  }
  const float halfWidth = 0.5f * std::max(g.maxX - g.minX, g.maxZ - g.minZ);
  g.cellX = CellOf(0.5f * (g.minX + g.maxX));
  g.cellZ = CellOf(0.5f * (g.minZ + g.maxZ));
  if (halfWidth <= 0.5f * settings_.cellSize) {
    g.look = Look::Centre;
    slot.centreReach = halfWidth;
    return;
  }
  const std::int64_t cells = std::int64_t{CellOf(g.maxX) - CellOf(g.minX) + 1} * (CellOf(g.maxZ) - CellOf(g.minZ) + 1);
  g.look = cells > kMaxCellsPerCollider ? Look::Everything : Look::Cells;
}

void PhysicsWorld::DropRetired() {
  if (retiredSlots_.empty()) return;
  std::erase_if(previous_, [this](std::uint64_t pair) {
    return slots_[Looker(pair)].retired || slots_[Zone(pair)].retired;
  });
  for (const std::uint32_t index : retiredSlots_) {
    slots_[index].retired = false;
    slots_[index].node = nullptr;
    freeSlots_.push_back(index);
  }
  retiredSlots_.clear();
}

// Cells in range only (see UpdateShape); cheaper than std::floor on plain SSE2.
int PhysicsWorld::CellOf(float coordinate) const {
  const float cells = coordinate / settings_.cellSize;
  const int truncated = static_cast<int>(cells);
  return truncated - (cells < static_cast<float>(truncated) ? 1 : 0);
}

std::uint32_t PhysicsWorld::Bucket(int cellX, int cellZ) const {
  return (static_cast<std::uint32_t>(cellX) & (kRowCells - 1)) + kRowCells * (static_cast<std::uint32_t>(cellZ) & rowMask_);
}

void PhysicsWorld::BuildZoneGrid() {
  if (ZonesAsBuilt()) return;
  builtReach_ = reach_;
  zonesChanged_ = false;
  zones_.clear();
  zoneCells_.clear();
  oversizedZones_.clear();
  // Each zone goes into the cells of its bounds widened by the reach of the centre lookers.
  std::uint32_t total = 0;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].collider || !slots_[i].trigger) continue;
    const Ground& g = ground_[i];
    if (g.look == Look::Everything) {  // its cells may not even be numbers
      oversizedZones_.push_back(i);
      continue;
    }
    const CellRange r{CellOf(g.minX - reach_), CellOf(g.minZ - reach_), CellOf(g.maxX + reach_), CellOf(g.maxZ + reach_)};
    const std::int64_t cells = std::int64_t{r.x1 - r.x0 + 1} * (r.z1 - r.z0 + 1);
    if (cells > kMaxCellsPerCollider) {
      oversizedZones_.push_back(i);
      continue;
    }
    zones_.push_back(i);
    zoneCells_.push_back(r);
    total += static_cast<std::uint32_t>(cells);
  }
  // Counting sort of the (cell, zone) entries by bucket: count, sum, then fill from each end.
  const std::uint32_t buckets = std::bit_ceil(std::max<std::uint32_t>(16 * kRowCells, total));
  rowMask_ = buckets / kRowCells - 1;
  gridStart_.assign(buckets + 1, 0);
  for (const CellRange& r : zoneCells_)
    for (int z = r.z0; z <= r.z1; ++z)
      for (int x = r.x0; x <= r.x1; ++x) ++gridStart_[Bucket(x, z)];
  std::uint32_t sum = 0;
  for (std::uint32_t b = 0; b < buckets; ++b) {
    sum += gridStart_[b];
    gridStart_[b] = sum;
  }
  gridStart_[buckets] = total;
  gridItems_.resize(total);
  for (std::size_t k = 0; k < zones_.size(); ++k) {
    const Ground& g = ground_[zones_[k]];
    const CellRange& r = zoneCells_[k];
    GridEntry entry{g.minX, g.maxX, g.minZ, g.maxZ, 0, r.x0, r.z0, zones_[k]};
    for (int z = r.z0; z <= r.z1; ++z)
      for (int x = r.x0; x <= r.x1; ++x) {
        entry.cellX = x;
        gridItems_[--gridStart_[Bucket(x, z)]] = entry;
      }
  }
}

void PhysicsWorld::FindOverlaps() {
  current_.clear();
  // A collider without a body can only meet the zones of bodies: loose items lying together in a
  // few cells would otherwise test each other, every step, for nothing.
  bodyZones_.clear();
  for (const std::uint32_t zone : zones_)
    if (BodyRoot(slots_[zone])) bodyZones_.push_back(zone);
  for (const std::uint32_t zone : oversizedZones_)
    if (BodyRoot(slots_[zone])) bodyZones_.push_back(zone);
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    const auto begin = static_cast<std::ptrdiff_t>(current_.size());
    if (ground_[i].look != Look::None && !BodyRoot(slots_[i])) {
      for (const std::uint32_t zone : bodyZones_) Consider(zone, i);
      SortPairsOf(begin);
      continue;
    }
    switch (ground_[i].look) {
      case Look::None:
        continue;
      case Look::Centre:
        LookInCentreCell(i);
        break;
      case Look::Cells:
        LookInCells(i);
        break;
      case Look::Everything:
        for (const std::uint32_t zone : zones_) Consider(zone, i);
        break;
    }
    for (const std::uint32_t zone : oversizedZones_) Consider(zone, i);
    SortPairsOf(begin);
  }
}

// One collider's few pairs in order keep the whole list in order. A bucket can hold one zone twice
// when two of its cells share the bucket.
void PhysicsWorld::SortPairsOf(std::ptrdiff_t begin) {
  if (static_cast<std::ptrdiff_t>(current_.size()) - begin < 2) return;
  std::sort(current_.begin() + begin, current_.end());
  current_.erase(std::unique(current_.begin() + begin, current_.end()), current_.end());
}

void PhysicsWorld::LookInCentreCell(std::uint32_t collider) {
  const Ground& c = ground_[collider];
  const std::uint32_t b = Bucket(c.cellX, c.cellZ);
  const GridEntry* const entries = gridItems_.data();  // Consider adds pairs, never entries
  for (std::uint32_t k = gridStart_[b], end = gridStart_[b + 1]; k < end; ++k) {
    const GridEntry& z = entries[k];
    if (BoundsMeet(z, c)) Consider(z.slot, collider);
  }
}

void PhysicsWorld::LookInCells(std::uint32_t collider) {
  const Ground& c = ground_[collider];
  const int x0 = CellOf(c.minX), x1 = CellOf(c.maxX), z0 = CellOf(c.minZ), z1 = CellOf(c.maxZ);
  for (int cz = z0; cz <= z1; ++cz) {
    // The row's cells in runs that do not wrap around the grid's width.
    for (int runStart = x0; runStart <= x1;) {
      const int runEnd = std::min(x1, runStart | static_cast<int>(kRowCells - 1));
      const std::uint32_t first = Bucket(runStart, cz), last = Bucket(runEnd, cz);
      const GridEntry* const entries = gridItems_.data();
      for (std::uint32_t k = gridStart_[first], end = gridStart_[last + 1]; k < end; ++k) {
        const GridEntry& z = entries[k];
        // Take a zone only at the first cell it shares with the collider, so that the pair is
        // tested once; entries of cells far away that share the bucket fail the bounds.
        const bool firstShared = (z.cellX == std::max(z.zoneX0, x0)) && (cz == std::max(z.zoneZ0, z0));
        if (firstShared && BoundsMeet(z, c)) Consider(z.slot, collider);
      }
      runStart = runEnd + 1;
    }
  }
}

void PhysicsWorld::Consider(std::uint32_t zone, std::uint32_t other) {
  if (other == zone) return;
  Slot& o = slots_[other];
  if (o.trigger && zone > other) return;  // two zones: the later one records the pair
  Slot& z = slots_[zone];
  const bool boxesMeet = z.min.x <= o.max.x && o.min.x <= z.max.x && z.min.y <= o.max.y && o.min.y <= z.max.y &&
                         z.min.z <= o.max.z && o.min.z <= z.max.z;
  if (!boxesMeet || z.node == o.node) return;
  // Zones report bodies: two colliders that are both without one (a zone and a shelf, a static
  // pile) never meet.
  Node* const zoneBody = BodyRoot(z);
  Node* const otherBody = BodyRoot(o);
  if (!zoneBody && !otherBody) return;
  // Colliders of one body never trigger each other.
  if (zoneBody == otherBody) return;
  if (!ShapesOverlap(z.shape, o.shape)) return;
  current_.push_back(PairKey(other, zone));
}

Node* PhysicsWorld::BodyRoot(Slot& slot) {
  if (slot.bodyRootVersion != world_.HierarchyVersion()) {
    slot.bodyRootVersion = world_.HierarchyVersion();
    slot.bodyRoot = nullptr;
    for (Node* n = slot.node; n; n = n->Parent())
      if (IsBodyNode(*n)) {
        slot.bodyRoot = n;
        break;
      }
  }
  return slot.bodyRoot;
}

void PhysicsWorld::DiffOverlaps() {
  exits_.clear();
  enters_.clear();
  std::size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
      exits_.push_back(previous_[i++]);
    } else if (i == previous_.size() || current_[j] < previous_[i]) {
      enters_.push_back(current_[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  previous_.swap(current_);
}

void PhysicsWorld::Report(std::uint64_t pair, bool enter) {
  const std::uint32_t first = Zone(pair), second = Looker(pair);
  Node& zoneNode = *slots_[first].node;
  Node& otherNode = *slots_[second].node;
  auto tell = [&](Node& receiver, Node& other) {
    // A collider switched off by an earlier report, or a node gone, ends the pair's reports.
    if (!slots_[first].collider || !slots_[second].collider) return;
    if (!receiver.ActiveInHierarchy() || !other.ActiveInHierarchy()) return;
    const auto& components = receiver.Components();
    for (std::size_t k = 0, n = components.size(); k < n; ++k) {
      Component& c = *components[k];
      if (enter)
        c.OnZoneEnter(other);
      else
        c.OnZoneExit(other);
    }
  };
  tell(zoneNode, otherNode);
  tell(otherNode, zoneNode);
}

}  // namespace airport
