#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/Handle.h"
#include "platform/core/Node.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace airport {

// Behaviour attached to a node. The World calls, in this order over a component's life:
//   OnCreate      once, when its node is born active (or first becomes active later)
//   OnEnabled     after creation and whenever it becomes active and enabled again
//   OnFirstFrame  once, at the start of the first frame in which it is active and enabled
//   OnPhysicsStep every fixed physics step;  OnZoneEnter / OnZoneExit from trigger zones
//   OnFrame       every frame;  OnLateFrame every frame after the routines
//   OnDisabled    whenever it stops being active and enabled (also before it is destroyed)
//   OnDestroyed   once, when its node is removed at the end of the frame it was destroyed in
// All but the first frame, physics, frame and late calls go to every component; those four go to
// active, enabled components of types that override them (which is why they are public).
class Component : public RoutineOwner {
public:
  ~Component() override = default;

  Node& GetNode() const { return *node_; }
  World& GetWorld() const { return node_->GetWorld(); }
  const ComponentType& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabled_ && node_->ActiveInHierarchy(); }

  // --- frame calls ---
  // A component with nothing to do in its frame calls for a while (a clip player with no clip)
  // pauses them: the frame loop passes it by until it resumes them. Its other calls go on.
  void PauseFrameCalls(bool paused);
  bool FrameCallsPaused() const { return frameCallsPaused_; }

  // --- lifecycle ---
  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnZoneEnter(Node& /*other*/) {}
  virtual void OnZoneExit(Node& /*other*/) {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

  enum Callback : std::uint32_t {
    kPhysicsStep = 1u << 0,
    kFrame = 1u << 1,
    kLateFrame = 1u << 2,
  };

protected:
  Component() = default;

private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool reportedEnabled_ = false;  // OnEnabled was the last of the two calls it had
  bool firstFrameDone_ = false;
  bool firstFrameQueued_ = false;
  bool dead_ = false;  // removed from the frame lists at the end of the frame
  bool frameCallsPaused_ = false;
  static constexpr std::uint32_t kNotListed = 0xffffffffu;
  std::uint32_t frameIndex_ = kNotListed;  // its place in the world's list of OnFrame calls
};

namespace detail {
template <typename T>
std::uint32_t CallbacksOf() {
  std::uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) mask |= Component::kPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= Component::kFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) mask |= Component::kLateFrame;
  return mask;
}

template <typename T>
ComponentType MakeComponentType() {
  ComponentType type;
  type.name = T::kTypeName;
  if constexpr (std::is_default_constructible_v<T>)
    type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  type.cast = [](Component* c) -> Component* { return dynamic_cast<T*>(c); };
  type.callbacks = CallbacksOf<T>();
  if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
    TypeBuilder<T> builder(type);
    T::Describe(builder);
  }
  return type;
}
}  // namespace detail

// The one descriptor of a component type. A type names itself with `static constexpr const char*
// kTypeName` and may declare fields and operations with `static void Describe(TypeBuilder<T>&)`.
template <typename T>
const ComponentType& ComponentTypeOf() {
  static const ComponentType type = detail::MakeComponentType<T>();
  return type;
}

template <typename T>
void ComponentRegistry::Register() {
  Add(ComponentTypeOf<T>());
}

template <typename T>
Handle<T>::Handle(T* component) : component_(component) {
  if (component) node_ = NodeHandle(&component->GetNode());
}

// --- Node's component templates ---

template <typename T, typename... Args>
T& Node::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T&>(Attach(std::move(component), ComponentTypeOf<T>()));
}

template <typename T>
T* Node::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const Node* child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
void Node::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const Node* child : children_) child->GetComponentsInChildren(out, includeInactive);
}

}  // namespace airport
