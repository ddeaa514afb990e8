/*
 * Makes the operation calls that were asked for on the command line once their game time has come.
 * The constructor sorts them by time, OnFrameUpdate walks them with a forward index, and Invoke
 * looks up the nodes and components by path at that moment. The first call that fails sets the
 * error, after which no more are made.
 */
#include "app/ScheduledCalls.h"

#include <algorithm>

#include "app/JsonLines.h"
#include "app/ToolTime.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/ValueJson.h"

namespace airport {

ScheduledCalls::ScheduledCalls(World& world, std::vector<Call> calls, JsonLines* trace)
    : world_(world), calls_(std::move(calls)), trace_(trace) {
  // Stable, so calls for the same time keep the order in which they were given.
  std::stable_sort(calls_.begin(), calls_.end(), [](const Call& a, const Call& b) { return a.at < b.at; });
}

void ScheduledCalls::OnFrameUpdate() {
  for (; error_.empty() && next_ < calls_.size() && IsDue(calls_[next_].at, world_.Time()); ++next_) {
    const Call& call = calls_[next_];
    if (std::string problem = Invoke(call.target); !problem.empty()) {
      error_ = "--call " + call.target.text + " --at ";
      AppendSeconds(error_, call.at);
      error_ += ": " + problem;
      return;
    }
    // Reached only after the call was made, so the trace holds no failed calls.
    if (!trace_) continue;
    std::string& line = trace_->Begin();
    line += "\"call\":";
    AppendJsonText(line, call.target.text);
    trace_->End();
  }
}

std::string ScheduledCalls::Invoke(const CallTarget& target) {
  const Node* node = world_.FindByPath(target.nodePath);
  if (!node) return "no node \"" + target.nodePath + "\"";
  Component* component = FindComponent(*node, *target.type);
  if (!component) return "\"" + target.nodePath + "\" has no " + target.type->name;
  const ValueType* argument = target.operation->argument;
  // No argument or a plain value: what the target carries is passed on as it is. References need
  // the scene and are resolved below.
  if (!argument || (argument->kind != ValueKind::NodeRef && argument->kind != ValueKind::ComponentRef)) {
    target.operation->invoke(*component, target.argument);
    return "";
  }
  Node* nodeArgument = world_.FindByPath(target.argumentPath);
  if (!nodeArgument) return "no node \"" + target.argumentPath + "\"";
  if (argument->kind == ValueKind::NodeRef) {
    target.operation->invoke(*component, nodeArgument);
    return "";
  }
  Component* componentArgument = FindComponent(*nodeArgument, *target.argumentType);
  if (!componentArgument) return "\"" + target.argumentPath + "\" has no " + target.argumentType->name;
  // castTo serves here only as a test that the component fits the type the operation wants.
  if (!argument->castTo(componentArgument)) return target.argumentType->name + " is not a " + argument->targetName;
  target.operation->invoke(*component, componentArgument);
  return "";
}

}  // namespace airport
