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

// The running scene and its frame loop.
//
// Order of execution of one frame (World::RunFrame):
//   1. the systems' OnFrameBegin: the pointer is sampled (went down / held / went up, position)
//   2. OnFirstFrame of the components created or enabled since the last frame
//   3. zero or more physics steps of fixedStep game seconds, as many as the frame's game time
//      holds (the remainder carries over): each runs the components' OnPhysicsStep, then the
//      systems' OnPhysicsStep (bodies move, then trigger zones report exits and enters)
//   4. every active component's OnFrame (but those that paused them), then the systems'
//      OnFrameUpdate (navigation)
//   5. routines whose plain, timed or condition wait is met resume
//   6. every active component's OnLateFrame (followers, cameras)
//   7. the systems' OnDraw (the window only)
//   8. routines waiting for the end of the frame resume
//   9. nodes destroyed during the frame are removed (OnDisabled, OnDestroyed, memory freed)
//  10. the systems' OnFrameEnd (the store writes the frame's changes)
// Creation calls (OnCreate, OnEnabled) run the moment a tree is spawned. Within each moment the
// systems run in SystemOrder; components in the order they were created.
//
//   World world;
//   Node& lamp = world.CreateNode("Lamp");
//   lamp.AddComponent<Blinker>();
//   world.Spawn(lamp);              // OnCreate, OnEnabled now
//   world.RunFrame(1.0f / 60.0f);   // OnFirstFrame, then the steps above
//
// The time scale multiplies the frame's real length into game time; every timed wait, physics
// step and DeltaTime follows game time.

namespace airport {

// A service of the platform that takes part in the frame (input, physics, navigation, the store).
// Each call comes at its fixed moment of the frame (see the order of execution above).
class WorldSystem {
public:
  virtual ~WorldSystem() = default;
  virtual void OnFrameBegin() {}                 // 1. sample input
  virtual void OnPhysicsStep(float /*step*/) {}  // 3. after the components' physics calls
  virtual void OnFrameUpdate() {}                // 4. after the components' frame calls
  virtual void OnDraw() {}                       // 7. drawing
  virtual void OnFrameEnd() {}                   // 10. after removal
};

// Where a system stands among the others within each moment of a frame: the one place that sets
// their order. A system is added once, before the frame loop runs.
enum class SystemOrder {
  Scenes,          // brings loaded scenes to life before anything of the frame sees them
  PointerScript,   // feeds a scripted pointer before the pointer samples
  Pointer,         // samples the pointer
  Buttons,         // presses interface buttons with the sampled pointer
  ScheduledCalls,  // the tools' operations at their game time
  Physics,         // bodies and trigger zones, at every physics step
  Navigation,      // walking agents, after the components set their destinations
  Drawing,         // the window
  Watch,           // the tools read values once everything else has changed them
  Store,           // writes the frame's changes of progress last
  Test,            // systems of tests, after all of the game's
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
  // A frame advances game time by at most this many physics steps, so that physics and every
  // timer keep one clock: a longer frame (a slow machine, a high game speed) slows the game down
  // instead of leaving the bodies and zones behind. 16 covers game speed x5 at 20 frames a second.
  int maxPhysicsStepsPerFrame = 16;
  std::uint32_t seed = 1;
  // False where nothing ever draws this world (a headless run): what only shows may be skipped.
  bool drawn = true;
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
  // Every node it holds: live ones, ones not yet born or destroyed this frame, and templates.
  std::size_t NodeCount() const { return nodes_.size(); }
  const std::vector<Node*>& Templates() const { return templateRoots_; }
  // A node by its path of names from a root, "Airport/Desk/Queue"; the first match wins.
  Node* FindByPath(std::string_view path) const;
  Node* FindTemplate(std::string_view path) const;

  // --- frame loop ---
  // Runs one frame whose real length was `unscaledDelta` seconds.
  void RunFrame(float unscaledDelta);
  // Refused, with a line in the log, during a frame or for a system already added.
  void AddSystem(WorldSystem& system, SystemOrder order);
  void RemoveSystem(WorldSystem& system);

  // --- time ---
  // The game time of the last frame: its real length times the time scale, capped at
  // maxPhysicsStepsPerFrame physics steps.
  float DeltaTime() const { return inPhysicsStep_ ? settings_.fixedStep : delta_; }
  float UnscaledDeltaTime() const { return unscaledDelta_; }
  double Time() const { return time_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  float FixedStep() const { return settings_.fixedStep; }
  bool IsDrawn() const { return settings_.drawn; }
  std::uint64_t FrameCount() const { return frame_; }
  std::uint64_t PhysicsStepCount() const { return physicsSteps_; }
  // Changes whenever a node changes parent or gains a component, and when destroyed nodes are
  // removed: what is worked out from the tree (a collider's body) holds while it stays the same.
  std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }

  // --- services ---
  RoutineScheduler& Routines() { return routines_; }
  const RoutineScheduler& Routines() const { return routines_; }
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
  friend class NodeHandle;

  Node& NewNode(std::string name, Node* parent);
  void Bear(Node& node);
  void AdoptLive(Component& c);
  void Activate(Component& c);
  void Deactivate(Component& c);
  void QueueFirstFrame(Component& c);
  void OnActiveChanged(Node& node);
  void OnEnabledChanged(Component& c);
  void Register(Component& c);
  // Whether the frame loop calls the component's OnFrame, as far as its own state tells.
  static bool WantsFrameCalls(const Component& c);
  void UpdateFrameCall(const Component& c);
  void DropDeadFrameCalls();
  void RunFirstFrames();
  void RunPhysicsSteps();
  void RemoveDestroyed();
  void FreeNode(Node& node);
  std::uint32_t TakeHandleSlot(Node& node);
  void CopyTree(const Node& from, Node& to, std::unordered_map<const void*, void*>& map);

  WorldSettings settings_;
  RoutineScheduler routines_;  // declared before the nodes so that it outlives their routines
  Random random_;
  DebugLog log_;

  std::vector<std::unique_ptr<Node>> nodes_;  // every node, live, unborn or template
  // What node handles look up: a slot per node, its generation bumped when the node is freed.
  struct HandleSlot {
    Node* node = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<HandleSlot> handleSlots_;
  std::vector<std::uint32_t> freeHandleSlots_;
  std::vector<Node*> roots_;
  std::vector<Node*> templateRoots_;
  std::vector<Node*> destroyed_;

  std::vector<Component*> firstFrames_, firstFramesScratch_;
  std::vector<Component*> physicsList_, frameList_, lateList_;
  // By frameList_ index, whether it wants its OnFrame now: the frame loop reads these bytes and
  // touches only the components that do. They fill whole words of eight, the last padded with 0.
  std::vector<std::uint8_t> frameCallWanted_;
  static constexpr std::size_t kFlagsPerWord = 8;
  static std::size_t FlagWords(std::size_t flags) { return (flags + kFlagsPerWord - 1) / kFlagsPerWord; }
  std::uint64_t FlagWord(std::size_t first) const;  // the eight flags from `first`, the first lowest
  bool anyDead_ = false;

  struct SystemEntry {
    WorldSystem* system;
    SystemOrder order;
  };
  std::vector<SystemEntry> systems_;  // sorted by order; equal orders in the order added
  bool inFrame_ = false;
  std::vector<void*> shared_;  // by detail::SharedSlot

  std::uint64_t frame_ = 0;
  double time_ = 0.0;
  float delta_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  float timeScale_ = 1.0f;
  double physicsAccumulator_ = 0.0;
  std::uint64_t physicsSteps_ = 0;
  bool inPhysicsStep_ = false;
  std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace airport
