#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace airport {

class Component;
class World;
struct ComponentType;

// A node of the scene: a name, a tag, an active flag, a place in the tree, a transform and the
// components that give it behaviour. Nodes are made by the World; they are born (their components
// get their creation calls) when World::Spawn brings their tree into the running scene.
class Node {
public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  // --- identity ---
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  World& GetWorld() const { return *world_; }
  // The names from the root down to this node, joined by "/".
  std::string Path() const;

  // --- activity ---
  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor too, and not destroyed.
  bool ActiveInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }
  bool IsTemplate() const { return template_; }
  bool IsLive() const { return live_; }

  // --- hierarchy ---
  Node* Parent() const { return parent_; }
  const std::vector<Node*>& Children() const { return children_; }
  Node* FindChild(std::string_view name) const;
  bool IsDescendantOf(const Node& ancestor) const;
  // Moves the node under another parent (or to the root with null), keeping its world position,
  // rotation and scale unless told otherwise. A parent that is the node itself or one of its
  // descendants would make a cycle: refused, with a line in the world's log.
  void SetParent(Node* parent, bool keepWorldTransform = true);

  // --- transform (local) ---
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // --- transform (world) ---
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  const glm::mat4& LocalToWorld() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  // Changes at the first change of the world transform (its own local transform set, an
  // ancestor's, or its parent) after the transform was last read: what is worked out from the
  // world transform, read just before, holds while this stays the same.
  std::uint32_t TransformVersion() const { return transformVersion_; }
  // Turns the node so that its forward axis points at the target.
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  // --- components ---
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  Component& AddComponent(const ComponentType& type);
  template <typename T>
  T* GetComponent() const;
  // This node's first, then its descendants' depth first; inactive nodes are skipped unless asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

private:
  friend class World;
  friend class NodeHandle;
  Node(World& world, std::string name);

  Component& Attach(std::unique_ptr<Component> component, const ComponentType& type);
  void MarkWorldDirty();
  void UpdateWorld() const;
  void RefreshActiveInHierarchy();

  World* world_;
  std::string name_;
  std::string tag_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // World transform, recomputed on demand. A dirty node's descendants are dirty too.
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldDirty_ = true;
  std::uint32_t transformVersion_ = 0;

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  bool template_ = false;
  bool destroyed_ = false;
  std::size_t storeIndex_ = 0;     // where the World keeps it
  std::uint32_t handleSlot_ = 0;   // what its handles look up
};

// Rotation helpers in degrees, in the scene's convention (y up, +z forward, +x right; a positive
// turn about y takes +z towards +x). Euler angles apply z, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);  // each angle in [0, 360)
// The rotation whose forward axis is `forward` and whose up axis leans towards `up`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
// Spherical interpolation along the shorter arc, t clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace airport
