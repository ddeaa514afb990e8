#pragma once

#include <string>
#include <vector>

#include "app/ToolTarget.h"
#include "platform/core/World.h"

namespace airport {

class JsonLines;

// --watch: after every frame, each watched field whose value changed is printed as a JSON line
// {"time", "frame", "watch", "value"}; the first sample prints every value. A node or component
// that is not there (yet, or any more) reads as null.
class Watcher final : public WorldSystem {
public:
  Watcher(const World& world, std::vector<WatchTarget> targets, JsonLines& out);

  void Sample();
  void OnFrameEnd() override { Sample(); }

private:
  struct Watch {
    WatchTarget target;
    std::string last, current;
    bool shown = false;
  };

  const World& world_;
  std::vector<Watch> watches_;
  JsonLines& out_;
};

}  // namespace airport
