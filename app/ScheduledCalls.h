#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/ToolTarget.h"
#include "platform/core/World.h"

namespace airport {

class JsonLines;

// --call ... --at T: invokes each operation in the first frame whose game time reaches T, after
// the components' frame calls (where a click on a button would land). A call whose node or
// component is not in the scene at that time stops the run with a message.
class ScheduledCalls final : public WorldSystem {
public:
  struct Call {
    CallTarget target;
    double at = 0.0;
  };
  // `trace`, when given, hears of every call made.
  ScheduledCalls(World& world, std::vector<Call> calls, JsonLines* trace);

  void OnFrameUpdate() override;
  // Why the run must stop; empty while every call could be made.
  const std::string& Error() const { return error_; }

private:
  std::string Invoke(const CallTarget& target);

  World& world_;
  std::vector<Call> calls_;  // in order of time
  std::size_t next_ = 0;
  JsonLines* trace_;
  std::string error_;
};

}  // namespace airport
