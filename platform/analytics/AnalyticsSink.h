#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace airport {

// Where the game's design events go.
class AnalyticsSink {
public:
  virtual ~AnalyticsSink() = default;
  virtual void DesignEvent(std::string_view name, float value) = 0;
};

// Keeps the events it receives, for tests.
class RecordingAnalytics final : public AnalyticsSink {
public:
  struct Event {
    std::string name;
    float value;
  };
  void DesignEvent(std::string_view name, float value) override {
    events.push_back(Event{std::string(name), value});
  }
  std::vector<Event> events;
};

}  // namespace airport
