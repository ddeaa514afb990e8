/*
 * Samples the watched values and prints those whose JSON text differs from the last one printed.
 * Sample has Read render each watch into `current`, compares that with `last`, and swaps the two
 * when it prints. Nodes are looked up anew at each sample, so no node pointer outlives it.
 */
#include "app/Watcher.h"

#include "app/JsonLines.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/ValueJson.h"

namespace airport {

namespace {

bool Carries(const Node& node, const std::string& nameOrTag) { return node.Name() == nameOrTag || node.Tag() == nameOrTag; }

// The live nodes in these trees that carry the name or tag.
int CountLive(const std::vector<Node*>& nodes, const std::string& nameOrTag) {
  int count = 0;
  for (const Node* node : nodes) {
    // Skips the node's whole subtree, not just the node.
    if (!node->IsLive() || node->IsDestroyed()) continue;
    // A node whose name and tag both match still adds only 1.
    count += Carries(*node, nameOrTag) + CountLive(node->Children(), nameOrTag);
  }
  return count;
}

}  // namespace

Watcher::Watcher(const World& world, std::vector<WatchTarget> targets, JsonLines& out) : world_(world), out_(out) {
  for (WatchTarget& target : targets) watches_.push_back(Watch{std::move(target), {}, {}, false});
}

void Watcher::Read(Watch& watch) {
  const WatchTarget& target = watch.target;
  std::string& out = watch.current;
  // Some branches append to `current` rather than assign, so Sample must clear it before each
  // call.
  if (target.kind == WatchTarget::Kind::Count) {
    AppendJsonNumber(out, static_cast<double>(CountLive(world_.Roots(), target.nodePath)));
    return;
  }
  const Node* node = world_.FindByPath(target.nodePath);
  if (!node) {
    out = "null";
    return;
  }
  if (target.kind == WatchTarget::Kind::NodeValue) {
    switch (target.nodeValue) {
      case WatchTarget::NodeValue::Position: {
        const glm::vec3 position = node->Position();
        AppendValueJson(out, ValueTypeOf<glm::vec3>(), &position, *node);
        return;
      }
      case WatchTarget::NodeValue::Rotation: {
        const glm::quat rotation = node->Rotation();
        AppendValueJson(out, ValueTypeOf<glm::quat>(), &rotation, *node);
        return;
      }
      case WatchTarget::NodeValue::Active: out = node->ActiveSelf() ? "true" : "false"; return;
    }
  }
  // Type and value are dereferenced here, so a component target must come from ResolveWatch;
  // ParseWatch alone leaves both null.
  const Component* component = FindComponent(*node, *target.type);
  if (component)
    AppendValueJson(out, *target.value->type, target.value->read(*component, scratch_), *node);
  else
    out = "null";
}

void Watcher::Sample() {
  for (Watch& watch : watches_) {
    watch.current.clear();
    Read(watch);
    // `shown` makes the first sample print whatever the value is.
    if (watch.shown && watch.current == watch.last) continue;
    watch.shown = true;
    // Swapping keeps the memory of both strings in use; the old text left in `current` is cleared
    // at the next sample.
    std::swap(watch.last, watch.current);
    std::string& line = out_.Begin();
    line += "\"watch\":";
    AppendJsonText(line, watch.target.text);
    line += ",\"value\":";
    line += watch.last;
    out_.End();
  }
}

}  // namespace airport
