#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace airport {

// Receives every line written to the debug log.
class LogSink {
public:
  virtual ~LogSink() = default;
  virtual void Line(std::string_view text) = 0;
};

// Keeps the lines it receives, for tests.
class RecordingLogSink final : public LogSink {
public:
  void Line(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// The debug log: plain text lines, no levels. Lines go to every attached sink; with none attached
// they are dropped.
class DebugLog {
public:
  void Write(std::string_view text) {
    for (LogSink* sink : sinks_) sink->Line(text);
  }
  void Attach(LogSink& sink) { sinks_.push_back(&sink); }
  void Detach(LogSink& sink) { std::erase(sinks_, &sink); }

private:
  std::vector<LogSink*> sinks_;
};

}  // namespace airport
