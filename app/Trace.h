#pragma once

#include "platform/analytics/AnalyticsSink.h"
#include "platform/core/DebugLog.h"

namespace airport {

class JsonLines;

// --trace: every debug log line and every design event as a JSON line. Design events go on to the
// real analytics sink as well, once there is one.
class Trace final : public LogSink, public AnalyticsSink {
public:
  explicit Trace(JsonLines& out) : out_(out) {}
  void ForwardTo(AnalyticsSink& analytics) { analytics_ = &analytics; }

  void Line(std::string_view text) override;
  void DesignEvent(std::string_view name, float value) override;

private:
  JsonLines& out_;
  AnalyticsSink* analytics_ = nullptr;
};

}  // namespace airport
