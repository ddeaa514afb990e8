/*
 * Stores each node's local position, rotation and scale, and caches the world matrix and rotation,
 * which are rebuilt only when read. A local setter marks the node and its descendants dirty; a
 * later read enters UpdateWorld, which brings the parent up to date first. World-space setters
 * convert into the parent's space and end in the local setters. The active state is cached too,
 * but pushed down the tree at once. The define has to precede the glm includes, since glm's gtx
 * headers refuse to compile without it.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "platform/core/Node.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace airport {

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// Defined here, where Component is a complete type, because destroying the unique_ptr list needs
// its destructor.
Node::~Node() = default;

std::string Node::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

// Looks at direct children only; among equal names the earliest in the list wins.
Node* Node::FindChild(std::string_view name) const {
  for (Node* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

// Starts at the parent, so a node is not its own descendant; SetParent tests that case separately.
bool Node::IsDescendantOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

// --- activity ---

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent the flag changes but the effective state does not, so the refresh
  // stops at once.
  RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Children depend on this node only through its cached state, so an unchanged state means the
  // subtree is already right.
  if (now == activeInHierarchy_) return;
  // Stored before the recursion, because each child reads it through parent_.
  activeInHierarchy_ = now;
  if (live_ && !destroyed_) world_->OnActiveChanged(*this);
  for (Node* child : children_) child->RefreshActiveInHierarchy();
}

// --- hierarchy ---

void Node::SetParent(Node* parent, bool keepWorldTransform) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsDescendantOf(*this))) {
    world_->Log().Write("Node::SetParent: refused, " + parent->Path() + " under " + Path() + " would make a cycle");
    return;
  }
  // Read while the old parent still defines them. Position() also leaves this node clean, so the
  // MarkWorldDirty below is not cut short and raises the version.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();

  // A node without a parent is listed in one of the world's two root lists, chosen by whether it
  // is a template.
  auto& fromList = parent_ ? parent_->children_
                           : (template_ ? world_->templateRoots_ : world_->roots_);
  std::erase(fromList, this);
  parent_ = parent;
  ++world_->hierarchyVersion_;
  auto& toList = parent_ ? parent_->children_ : (template_ ? world_->templateRoots_ : world_->roots_);
  toList.push_back(this);

  if (keepWorldTransform) {
    // Undoes the product in LossyScale axis by axis: a world scale of 6 under a parent of 2 gives
    // a local 3. Where the parent's scale is 0 the world value is kept, avoiding a division by
    // zero.
    const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    // The scale was written directly, and the setters that follow mark nothing when their local
    // values come out unchanged.
    MarkWorldDirty();
    SetPositionAndRotation(position, rotation);
  } else {
    MarkWorldDirty();
  }
  RefreshActiveInHierarchy();
}

// --- transform ---

void Node::MarkWorldDirty() {
  if (worldDirty_) return;  // its descendants are dirty already
  worldDirty_ = true;
  ++transformVersion_;
  for (Node* child : children_) child->MarkWorldDirty();
}

// Every world matrix is affine (its last row 0 0 0 1), so the products below leave out what
// multiplies by those zeros and ones: the same numbers as translate * rotate * scale and the full
// parent product, at a third of the work.
void Node::UpdateWorld() const {
  if (!worldDirty_) return;
  const glm::mat3 turn = glm::mat3_cast(localRotation_);
  const glm::vec3 axes[3] = {turn[0] * localScale_.x, turn[1] * localScale_.y, turn[2] * localScale_.z};
  if (parent_) {
    // This call also refreshes parent_->worldRotation_, used below. A clean node under a dirty
    // parent would be missed by MarkWorldDirty, which stops at the first dirty node.
    const glm::mat4& p = parent_->LocalToWorld();
    for (int i = 0; i < 3; ++i) localToWorld_[i] = p[0] * axes[i].x + p[1] * axes[i].y + p[2] * axes[i].z;
    localToWorld_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3];
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    for (int i = 0; i < 3; ++i) localToWorld_[i] = glm::vec4(axes[i], 0.0f);
    localToWorld_[3] = glm::vec4(localPosition_, 1.0f);
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

// A value set again unchanged (a clip's held pose, a follower at rest) moves nothing: the world
// transform and what is worked out from it stay valid.
void Node::SetLocalPosition(const glm::vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  MarkWorldDirty();
}

void Node::SetLocalRotation(const glm::quat& r) {
  // Normalised before the comparison, since the stored rotation is normalised as well.
  const glm::quat normalized = glm::normalize(r);
  if (normalized == localRotation_) return;
  localRotation_ = normalized;
  MarkWorldDirty();
}

void Node::SetLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkWorldDirty();
}

glm::vec3 Node::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Node::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Node::LocalToWorld() const {
  UpdateWorld();
  return localToWorld_;
}

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Node::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

// Multiplied up the chain on every call, from the scales alone; rotations between the levels play
// no part.
glm::vec3 Node::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Node::SetPosition(const glm::vec3& p) {
  // A node's matrix is affine (translation, rotation, scale), whose inverse is the cheaper kind.
  SetLocalPosition(parent_ ? glm::vec3(glm::affineInverse(parent_->LocalToWorld()) * glm::vec4(p, 1.0f)) : p);
}

void Node::SetRotation(const glm::quat& r) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
}

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Node::EulerAngles() const { return QuatToEuler(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

void Node::LookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 forward = target - Position();
  // Within a millionth of a unit there is no usable direction, so the rotation stays as it is.
  if (glm::dot(forward, forward) < 1e-12f) return;
  SetRotation(LookRotation(forward, up));
}

// --- handles ---

NodeHandle::NodeHandle(const Node* node) {
  if (!node) return;
  world_ = node->world_;
  slot_ = node->handleSlot_;
  generation_ = world_->handleSlots_[slot_].generation;
}

Node* NodeHandle::Get() const {
  if (!world_) return nullptr;
  const World::HandleSlot& s = world_->handleSlots_[slot_];
  // The generation is compared first, so the node is touched only when the slot still belongs to
  // it. The destroyed flag covers a node whose slot has not yet changed generation.
  return s.generation == generation_ && !s.node->destroyed_ ? s.node : nullptr;
}

// --- components ---

Component& Node::AddComponent(const ComponentType& type) { return Attach(type.create(), type); }

Component& Node::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  // The reference outlives the move below, which transfers the pointer and not the object.
  Component& c = *component;
  c.node_ = this;
  c.type_ = &type;
  c.SetRoutineScheduler(world_->Routines());
  components_.push_back(std::move(component));
  ++world_->hierarchyVersion_;
  // Comes last, so that the component already has its node, type and scheduler when the world
  // takes it.
  if (live_) world_->AdoptLive(c);
  return c;
}

// --- rotation helpers ---

namespace {
// The cosine and sine of half a turn of `radians`; a turn of 0, which two of the three angles
// mostly are (a blade's spin, a leg's swing), costs no trigonometry.
void HalfTurn(float radians, float& c, float& s) {
  if (radians == 0.0f) {
    c = 1.0f, s = 0.0f;
    return;
  }
  c = std::cos(0.5f * radians);
  s = std::sin(0.5f * radians);
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  // The turns about y, x and z multiplied out, in that order.
  const glm::vec3 r = glm::radians(degrees);
  float cx, sx, cy, sy, cz, sz;
  HalfTurn(r.x, cx, sx);
  HalfTurn(r.y, cy, sy);
  HalfTurn(r.z, cz, sz);
  // Arguments run w, x, y, z. For (0, 90, 0) the halves give cy = sy = 0.707, hence (0.707, 0,
  // 0.707, 0), which turns +z to +x.
  return glm::normalize(glm::quat(cy * cx * cz + sy * sx * sz, cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                                  cy * cx * sz - sy * sx * cz));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  auto wrap = [](float radians) {
    float d = std::fmod(glm::degrees(radians), 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself; this keeps the result below it. An
    // angle of -90 becomes 270.
    if (d >= 359.9999f) d = 0.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

// Builds right, up and forward as matrix columns: forward +x with up +y gives right -z. The
// forward vector may have any length but zero.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 z = glm::normalize(forward);
  glm::vec3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-12f) x = glm::cross(glm::vec3(0, 0, 1) == z ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), z);
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  glm::quat to = b;
  // A quaternion and its negation are the same rotation; flipping one with a negative dot product
  // selects the shorter arc.
  if (glm::dot(a, b) < 0.0f) to = -b;
  return glm::normalize(glm::slerp(a, to, t));
}

}  // namespace airport
