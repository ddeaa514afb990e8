#include "app/ToolTarget.h"

#include "platform/core/Component.h"

namespace airport {

std::optional<ToolTarget> ParseToolTarget(std::string_view text, bool allowArgument) {
  ToolTarget target;
  if (allowArgument && text.ends_with(')')) {
    const std::size_t open = text.find('(', text.find('#'));
    if (open == std::string_view::npos || open + 2 == text.size()) return std::nullopt;  // none, or "()"
    target.argument = text.substr(open + 1, text.size() - open - 2);
    text = text.substr(0, open);
  }
  const std::size_t hash = text.find('#');
  const std::size_t dot = text.find('.', hash);
  if (hash == 0 || hash == std::string_view::npos || dot == std::string_view::npos || dot == hash + 1 ||
      dot + 1 == text.size())
    return std::nullopt;
  target.nodePath = text.substr(0, hash);
  target.component = text.substr(hash + 1, dot - hash - 1);
  target.member = text.substr(dot + 1);
  return target;
}

namespace {

// The component type of a target; empty, or the reason there is none.
std::string FindType(const ToolTarget& target, const ComponentRegistry& registry, const ComponentType*& type) {
  type = registry.Find(target.component);
  return type ? "" : "unknown component type " + target.component;
}

}  // namespace

std::string ResolveWatch(std::string_view text, const ComponentRegistry& registry, WatchTarget& out) {
  const std::optional<ToolTarget> target = ParseToolTarget(text, false);
  if (!target) return "expected NODE/PATH#COMPONENT.FIELD";
  out.text = text;
  out.nodePath = target->nodePath;
  if (std::string problem = FindType(*target, registry, out.type); !problem.empty()) return problem;
  out.field = out.type->FindField(target->member);
  if (!out.field) return out.type->name + " has no field " + target->member;
  return "";
}

std::string ResolveCall(std::string_view text, const ComponentRegistry& registry, CallTarget& out) {
  const std::optional<ToolTarget> target = ParseToolTarget(text, true);
  if (!target) return "expected NODE/PATH#COMPONENT.OPERATION, or with (ARGUMENT) after it";
  out.text = text;
  out.nodePath = target->nodePath;
  if (std::string problem = FindType(*target, registry, out.type); !problem.empty()) return problem;
  out.operation = out.type->FindOperation(target->member);
  if (!out.operation) return out.type->name + " has no operation " + target->member;
  const ValueType* argument = out.operation->argument;
  if (!argument) {
    if (!target->argument.empty()) return target->member + " takes no argument";
    return "";
  }
  if (target->argument.empty())
    return target->member + " needs an argument: " +
           (argument->kind == ValueKind::NodeRef ? "(NODE/PATH)" : "(NODE/PATH#" + argument->targetName + ")");
  if (argument->kind == ValueKind::NodeRef) {
    out.argumentPath = target->argument;
    return "";
  }
  const std::size_t hash = target->argument.find('#');
  if (hash == 0 || hash == std::string::npos || hash + 1 == target->argument.size())
    return target->member + " needs an argument: (NODE/PATH#" + argument->targetName + ")";
  out.argumentPath = target->argument.substr(0, hash);
  out.argumentType = registry.Find(target->argument.substr(hash + 1));
  if (!out.argumentType) return "unknown component type " + target->argument.substr(hash + 1);
  return "";
}

}  // namespace airport
