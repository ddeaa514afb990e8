#pragma once

#include <string>
#include <vector>

#include "app/ToolTarget.h"
#include "platform/core/World.h"

namespace airport {

class JsonLines;

// --watch: after every frame, each watched value that changed is printed as a JSON line
// {"time", "frame", "watch", "value"}; the first sample prints every value. A node or component
// that is not there (yet, or any more) reads as null. Reading a value reuses the watch's own
// text, so that a steady watch allocates nothing.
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

  // The watch's value as JSON, into `watch.current`.
  void Read(Watch& watch);

  const World& world_;
  std::vector<Watch> watches_;
  JsonLines& out_;
  ValueScratch scratch_;
};

}  // namespace airport
