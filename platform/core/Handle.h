#pragma once

#include <cstdint>

namespace airport {

class Node;
class World;

// A weak reference to a node that something else may destroy (a passenger, an item, a car): it
// reads empty from the moment the node is destroyed, and stays empty after the node's memory is
// reused. Keep one, never a raw pointer, wherever a node or a component of it is held across a
// wait or a frame and its owner is not this object.
//
//   NodeHandle marker{&seat};
//   ...
//   if (Node* n = marker.Get()) walkTo(n->Position());   // null once the seat's plane is gone
//
// The check costs one look into the world's table of node slots.
class NodeHandle {
public:
  NodeHandle() = default;
  explicit NodeHandle(const Node* node);

  Node* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = NodeHandle{}; }
  // Two handles are equal when they were made from the same node (alive or not).
  bool operator==(const NodeHandle&) const = default;

private:
  World* world_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// A weak reference to a component: empty once its node is destroyed (components go with their
// node, never alone).
template <typename T>
class Handle {
public:
  Handle() = default;
  Handle(T* component);  // NOLINT: made implicitly from a pointer, like a pointer's copy

  T* Get() const { return node_.Get() ? component_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Handle{}; }
  bool operator==(const Handle& other) const { return node_ == other.node_ && component_ == other.component_; }

private:
  NodeHandle node_;
  T* component_ = nullptr;
};

}  // namespace airport
