#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <atomic>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"

namespace airport {

// A service of the platform that takes part in the frame (input, physics, navigation, the store).
// Each call comes at its fixed moment of the frame; see World::RunFrame.
class WorldSystem {
public:
  virtual ~WorldSystem() = default;
  virtual void OnFrameBegin() {}               // 1. sample input
  virtual void OnPhysicsStep(float /*step*/) {}  // 3. after the components' physics calls
  virtual void OnFrameUpdate() {}              // 4. after the components' frame calls
  virtual void OnDraw() {}                     // 7. drawing
  virtual void OnFrameEnd() {}                 // after 9. (the store writes the frame's changes)
};

namespace detail {
// Each type that is ever shared gets the next slot of the shared-instance table.
inline std::size_t NextSharedSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
template <typename T>
std::size_t SharedSlot() {
  static const std::size_t slot = NextSharedSlot();
  return slot;
}
}  // namespace detail

struct WorldSettings {
  float fixedStep = 1.0f / 60.0f;  // physics step, in game seconds
  int maxPhysicsStepsPerFrame = 8;
  std::uint32_t seed = 1;
};

// The running scene: its nodes, the frame loop, time, routines and the platform's services.
class World {
public:
  explicit World(WorldSettings settings = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // --- nodes ---
  // Makes a node, not yet born: add its components and children, then Spawn its tree.
  Node& CreateNode(std::string name, Node* parent = nullptr);
  // Brings a tree of new nodes into the running scene: creation calls now, first frame next frame.
  void Spawn(Node& root);
  // Makes a template node: never born itself, only copied by Instantiate.
  Node& CreateTemplate(std::string name, Node* parent = nullptr);
  // Makes and spawns a deep copy of a template; references inside the template point into the copy.
  Node& Instantiate(const Node& tmpl, const glm::vec3& position, const glm::quat& rotation, Node* parent = nullptr);
  Node& Instantiate(const Node& tmpl, Node* parent = nullptr);
  // Ends the node's routines at once and removes it, with its children, at the end of the frame.
  void Destroy(Node& node);

  const std::vector<Node*>& Roots() const { return roots_; }
  const std::vector<Node*>& Templates() const { return templateRoots_; }
  // A node by its path of names from a root, "Airport/Desk/Queue"; the first match wins.
  Node* FindByPath(std::string_view path) const;
  Node* FindTemplate(std::string_view path) const;

  // --- frame loop ---
  // Runs one frame whose real length was `unscaledDelta` seconds.
  void RunFrame(float unscaledDelta);
  void AddSystem(WorldSystem& system) { systems_.push_back(&system); }
  void RemoveSystem(WorldSystem& system) { std::erase(systems_, &system); }

  // --- time ---
  float DeltaTime() const { return inPhysicsStep_ ? settings_.fixedStep : delta_; }
  float UnscaledDeltaTime() const { return unscaledDelta_; }
  double Time() const { return time_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  float FixedStep() const { return settings_.fixedStep; }
  std::uint64_t FrameCount() const { return frame_; }

  // --- services ---
  RoutineScheduler& Routines() { return routines_; }
  Random& GetRandom() { return random_; }
  DebugLog& Log() { return log_; }

  // The shared instances and platform services (one per type); null when none is registered.
  // Components ask for them in their steps, so a lookup is one index into a small table.
  template <typename T>
  T* Shared() const {
    const std::size_t slot = detail::SharedSlot<T>();
    return slot < shared_.size() ? static_cast<T*>(shared_[slot]) : nullptr;
  }
  template <typename T>
  void SetShared(T* instance) {
    const std::size_t slot = detail::SharedSlot<T>();
    if (slot >= shared_.size()) shared_.resize(slot + 1, nullptr);
    shared_[slot] = instance;
  }

private:
  friend class Node;
  friend class Component;

  Node& NewNode(std::string name, Node* parent);
  void Bear(Node& node);
  void AdoptLive(Component& c);
  void Activate(Component& c);
  void Deactivate(Component& c);
  void QueueFirstFrame(Component& c);
  void OnActiveChanged(Node& node);
  void OnEnabledChanged(Component& c);
  void Register(Component& c);
  void RunFirstFrames();
  void RunPhysicsSteps();
  void RemoveDestroyed();
  void FreeNode(Node& node);
  void CopyTree(const Node& from, Node& to, std::unordered_map<const void*, void*>& map);

  WorldSettings settings_;
  RoutineScheduler routines_;  // declared before the nodes so that it outlives their routines
  Random random_;
  DebugLog log_;

  std::vector<std::unique_ptr<Node>> nodes_;  // every node, live, unborn or template
  std::vector<Node*> roots_;
  std::vector<Node*> templateRoots_;
  std::vector<Node*> destroyed_;

  std::vector<Component*> firstFrames_, firstFramesScratch_;
  std::vector<Component*> physicsList_, frameList_, lateList_;
  bool anyDead_ = false;

  std::vector<WorldSystem*> systems_;
  std::vector<void*> shared_;  // by detail::SharedSlot

  std::uint64_t frame_ = 0;
  double time_ = 0.0;
  float delta_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  float timeScale_ = 1.0f;
  double physicsAccumulator_ = 0.0;
  bool inPhysicsStep_ = false;
};

}  // namespace airport
