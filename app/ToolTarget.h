#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace airport {

class ComponentRegistry;
struct ComponentType;
struct FieldInfo;
struct OperationInfo;

// What --watch and --call name: "node/path#Component.member"; a call may add "(argument)": a node
// path, or "node/path#Type" for an operation that takes a component.
struct ToolTarget {
  std::string nodePath;
  std::string component;
  std::string member;
  std::string argument;  // empty: none
};
std::optional<ToolTarget> ParseToolTarget(std::string_view text, bool allowArgument);

// A --watch checked against the registry. Nodes are looked up as the game runs: they may come and go.
struct WatchTarget {
  std::string text;
  std::string nodePath;
  const ComponentType* type = nullptr;
  const FieldInfo* field = nullptr;
};
// Empty, or why the registry cannot serve the watch.
std::string ResolveWatch(std::string_view text, const ComponentRegistry& registry, WatchTarget& out);

// A --call checked against the registry.
struct CallTarget {
  std::string text;
  std::string nodePath;
  const ComponentType* type = nullptr;
  const OperationInfo* operation = nullptr;
  std::string argumentPath;                     // the node of the argument
  const ComponentType* argumentType = nullptr;  // when the operation takes a component
};
std::string ResolveCall(std::string_view text, const ComponentRegistry& registry, CallTarget& out);

}  // namespace airport
