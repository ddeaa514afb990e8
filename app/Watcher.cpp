#include "app/Watcher.h"

#include "app/JsonLines.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/ValueJson.h"

namespace airport {

Watcher::Watcher(const World& world, std::vector<WatchTarget> targets, JsonLines& out) : world_(world), out_(out) {
  for (WatchTarget& target : targets) watches_.push_back(Watch{std::move(target), {}, {}, false});
}

void Watcher::Sample() {
  for (Watch& watch : watches_) {
    watch.current.clear();
    const Node* node = world_.FindByPath(watch.target.nodePath);
    Component* component = node ? FindComponent(*node, *watch.target.type) : nullptr;
    if (component)
      AppendValueJson(watch.current, *watch.target.field->type, watch.target.field->access(component), *node);
    else
      watch.current = "null";
    if (watch.shown && watch.current == watch.last) continue;
    watch.shown = true;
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
