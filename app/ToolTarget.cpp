/*
 * Turns the text of a --watch or --call into a checked target, or into one message saying what is
 * wrong with it. ParseWatch, ResolveWatch and ResolveCall split the text, and the two Resolve
 * functions also look its names up in the component registry. CheckWatchNode and CheckCallNodes
 * then test the node paths against a world, using the component types found before. For these five
 * functions an empty string means success; after a failure the out parameter may be partly filled.
 */
#include "app/ToolTarget.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace airport {

namespace {

constexpr std::string_view kCountPrefix = "count:";

// The component type of a target; empty, or the reason there is none.
std::string FindType(std::string_view name, const ComponentRegistry& registry, const ComponentType*& type) {
  // Assigned even when the lookup fails, so the caller's pointer is then null.
  type = registry.Find(name);
  return type ? "" : "unknown component type " + std::string(name);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// " (values: a, b)": what a type has, for a message about a name it does not have.
template <typename List>
std::string Known(std::string_view what, const List& list) {
  std::string names;
  for (const auto& entry : list) names += (names.empty() ? "" : ", ") + entry.name;
  return " (" + std::string(what) + ": " + (names.empty() ? "none" : names) + ")";
}

// What --arg must look like for an argument of this type.
std::string ArgumentForm(const ValueType& type) {
  switch (type.kind) {
    case ValueKind::Int: return "a whole number";
    case ValueKind::Float: return "a number";
    case ValueKind::String: return "a text";
    case ValueKind::NodeRef: return "NODE/PATH";
    default: return "NODE/PATH#" + type.targetName;
  }
}

// Reads --arg as the operation's argument type takes it; empty, or what was expected.
std::string ReadArgument(std::string_view text, const ValueType& type, const ComponentRegistry& registry, CallTarget& out) {
  const char* end = text.data() + text.size();
  switch (type.kind) {
    case ValueKind::Int: {
      int whole = 0;
      // The whole text must be used up: "12x" fails because reading stops at the x. Empty text, a
      // leading plus or a value beyond int fails through the error code.
      const auto [stop, error] = std::from_chars(text.data(), end, whole);
      if (error != std::errc() || stop != end) return "expected a whole number";
      out.argument = whole;
      return "";
    }
    case ValueKind::Float: {
      double number = 0.0;
      const auto [stop, error] = std::from_chars(text.data(), end, number);
      // Reading as double accepts "nan", "inf" and numbers too large for a float, such as 1e39.
      // The negated comparison rejects them all, NaN included because every ordered comparison
      // with it is false, so the cast below stays within float's range.
      if (error != std::errc() || stop != end || !(std::abs(number) <= std::numeric_limits<float>::max()))
        return "expected a number";
      out.argument = static_cast<float>(number);
      return "";
    }
    case ValueKind::String: out.argument = std::string(text); return "";
    case ValueKind::NodeRef:
      if (text.empty() || text.find('#') != std::string_view::npos) return "expected NODE/PATH";
      out.argumentPath = text;
      return "";
    default: {
      const std::size_t hash = text.find('#');
      // Both sides of the # must be there: "#Door" lacks the path and "Gate#" lacks the type.
      if (hash == 0 || hash == std::string_view::npos || hash + 1 == text.size())
        return "expected NODE/PATH#" + type.targetName;
      out.argumentPath = text.substr(0, hash);
      return FindType(text.substr(hash + 1), registry, out.argumentType);
    }
  }
}

bool Carries(const Node& node, const ComponentType* type) { return !type || FindComponent(node, *type); }

// Empty when `path` names a scene node, or a node of a template copied to the root or under a scene
// node, that carries a component of `type` (any node when there is no type); else why not.
std::string CheckNodePath(const World& world, std::string_view path, const ComponentType* type) {
  // Remembers that the path matched something without the component, which selects between the two
  // messages at the end.
  bool someNode = false;
  if (const Node* node = world.FindByPath(path)) {
    if (Carries(*node, type)) return "";
    someNode = true;
  }
  // Tries each split of the path into a scene node and a path inside a template. For
  // "Yard/Cart/Wheel", `from` is 0, 5 and 10: first the whole path as a template's, then
  // "Cart/Wheel" under scene node "Yard", then "Wheel" under "Yard/Cart". An empty head stands for
  // the root and needs no scene node.
  for (std::size_t from = 0;;) {
    const std::string_view head = from ? path.substr(0, from - 1) : std::string_view();
    if (const Node* inTemplate = world.FindTemplate(path.substr(from));
        inTemplate && (head.empty() || world.FindByPath(head))) {
      if (Carries(*inTemplate, type)) return "";
      someNode = true;
    }
    const std::size_t slash = path.find('/', from);
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  if (!someNode) return "no node " + Quoted(path) + " in the scene, nor one that a template's copy would be";
  // `type` cannot be null here: without a type the first match would already have returned.
  return Quoted(path) + " has no " + type->name;
}

}  // namespace

std::optional<ToolTarget> ParseToolTarget(std::string_view text) {
  const std::size_t hash = text.find('#');
  // The search starts at the #, so dots in the node path do not count, and the first dot after it
  // ends the component. In "Yard/Gate#Door.open" the # is at 9 and the dot at 14, which gives
  // "Yard/Gate", "Door" and "open". Without a #, this search finds nothing either.
  const std::size_t dot = text.find('.', hash);
  if (hash == 0 || hash == std::string_view::npos || dot == std::string_view::npos || dot == hash + 1 ||
      dot + 1 == text.size())
    return std::nullopt;
  return ToolTarget{std::string(text.substr(0, hash)), std::string(text.substr(hash + 1, dot - hash - 1)),
                    std::string(text.substr(dot + 1))};
}

std::string ParseWatch(std::string_view text, WatchTarget& out) {
  out.text = text;
  // Tested before the # and the dot, so that a counted name may contain both: "count:a.b" counts
  // "a.b".
  if (text.starts_with(kCountPrefix)) {
    out.kind = WatchTarget::Kind::Count;
    out.nodePath = text.substr(kCountPrefix.size());
    return out.nodePath.empty() ? "expected count:NAME, NAME being a node's name or tag" : "";
  }
  if (text.find('#') != std::string_view::npos) {
    const std::optional<ToolTarget> target = ParseToolTarget(text);
    if (!target) return "expected NODE/PATH#COMPONENT.VALUE";
    out.kind = WatchTarget::Kind::ComponentValue;
    // The component and member are not kept here; ResolveWatch splits the same text again to look
    // them up.
    out.nodePath = target->nodePath;
    return "";
  }
  // The last dot separates the value, so node names may have dots: "Gate.2.position" reads the
  // position of "Gate.2".
  const std::size_t dot = text.rfind('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == text.size())
    return "expected NODE/PATH#COMPONENT.VALUE, NODE/PATH.position, NODE/PATH.rotation, NODE/PATH.active or count:NAME";
  struct Named {
    std::string_view name;
    WatchTarget::NodeValue value;
  };
  static constexpr Named kNodeValues[] = {{"position", WatchTarget::NodeValue::Position},
                                          {"rotation", WatchTarget::NodeValue::Rotation},
                                          {"active", WatchTarget::NodeValue::Active}};
  const std::string_view member = text.substr(dot + 1);
  for (const Named& named : kNodeValues) {
    if (member != named.name) continue;
    out.kind = WatchTarget::Kind::NodeValue;
    out.nodePath = text.substr(0, dot);
    out.nodeValue = named.value;
    return "";
  }
  return "a node's own values are position, rotation and active; a component's are NODE/PATH#COMPONENT.VALUE";
}

std::string ResolveWatch(std::string_view text, const ComponentRegistry& registry, WatchTarget& out) {
  if (std::string problem = ParseWatch(text, out); !problem.empty()) return problem;
  if (out.kind != WatchTarget::Kind::ComponentValue) return "";
  // Dereferenced without a test because ParseWatch reports this kind only after splitting the same
  // text successfully.
  const ToolTarget target = *ParseToolTarget(text);
  if (std::string problem = FindType(target.component, registry, out.type); !problem.empty()) return problem;
  out.value = out.type->FindValue(target.member);
  if (!out.value) return out.type->name + " has no value " + target.member + Known("values", out.type->values);
  return "";
}

std::string ResolveCall(std::string_view text, const std::optional<std::string>& argument,
                        const ComponentRegistry& registry, CallTarget& out) {
  out.text = text;
  if (argument) out.text += " --arg " + *argument;
  const std::optional<ToolTarget> target = ParseToolTarget(text);
  if (!target) return "expected NODE/PATH#COMPONENT.OPERATION";
  out.nodePath = target->nodePath;
  if (std::string problem = FindType(target->component, registry, out.type); !problem.empty()) return problem;
  out.operation = out.type->FindOperation(target->member);
  if (!out.operation)
    return out.type->name + " has no operation " + target->member + Known("operations", out.type->operations);
  const ValueType* argumentType = out.operation->argument;
  // From here on the operation and the command line must agree: an argument that is not taken is
  // as much an error as one that is needed but not given.
  if (!argumentType) return argument ? target->member + " takes no argument" : "";
  if (!argument) return target->member + " needs an argument: --arg " + ArgumentForm(*argumentType);
  return ReadArgument(*argument, *argumentType, registry, out);
}

std::string CheckWatchNode(const WatchTarget& target, const World& world) {
  // A count has no node to find, and zero matches is a valid value.
  if (target.kind == WatchTarget::Kind::Count) return "";
  return CheckNodePath(world, target.nodePath, target.type);
}

std::string CheckCallNodes(const CallTarget& target, const World& world) {
  if (std::string problem = CheckNodePath(world, target.nodePath, target.type); !problem.empty()) return problem;
  // Filled only for node and component arguments. For a plain node argument the type is null, so
  // any node at that path will do.
  if (target.argumentPath.empty()) return "";
  return CheckNodePath(world, target.argumentPath, target.argumentType);
}

}  // namespace airport
