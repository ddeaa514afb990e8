#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace airport {

class World;

// "node/path#Component.member": a value of a component (--watch) or an operation (--call).
struct ToolTarget {
  std::string nodePath;
  std::string component;
  std::string member;
};
std::optional<ToolTarget> ParseToolTarget(std::string_view text);

// What a --watch reads:
//   "node/path#Component.value"  a designer field or a declared run-time value of the node's component
//   "node/path.position"         the node's own position or rotation (in the world), or its active flag
//   "count:NAME"                 how many live nodes carry that name or tag, active or not
struct WatchTarget {
  enum class Kind { ComponentValue, NodeValue, Count };
  enum class NodeValue { Position, Rotation, Active };
  Kind kind = Kind::ComponentValue;
  std::string text;
  std::string nodePath;  // for a count: the name or tag
  const ComponentType* type = nullptr;
  const ValueInfo* value = nullptr;
  NodeValue nodeValue = NodeValue::Position;
};
// Empty, or what is wrong with the text of a --watch.
std::string ParseWatch(std::string_view text, WatchTarget& out);
// The same, and the component's value looked up in the registry. Nodes are looked up as the game
// runs: they may come and go.
std::string ResolveWatch(std::string_view text, const ComponentRegistry& registry, WatchTarget& out);

// A --call checked against the registry, with its --arg read as the operation's argument takes it.
struct CallTarget {
  std::string text;  // as given, with " --arg V" when there is one
  std::string nodePath;
  const ComponentType* type = nullptr;
  const OperationInfo* operation = nullptr;
  OperationArgument argument;                   // a whole number, number or text, ready to pass
  std::string argumentPath;                     // a node or component argument: looked up when the call is made
  const ComponentType* argumentType = nullptr;  // the "#Type" of a component argument
};
std::string ResolveCall(std::string_view text, const std::optional<std::string>& argument,
                        const ComponentRegistry& registry, CallTarget& out);

// Against the loaded scene: empty when the node a watch or call names is in the scene or can be a
// copy of a template (at the root or under a scene node), carrying the component it names; else why not.
std::string CheckWatchNode(const WatchTarget& target, const World& world);
std::string CheckCallNodes(const CallTarget& target, const World& world);

}  // namespace airport
