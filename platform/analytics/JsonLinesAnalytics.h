#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsSink.h"

namespace airport {

class DebugLog;

// Appends each design event as one JSON object on its own line:
// {"event":"...","value":...,"time":<unix seconds>}. The file and its folder are created when
// missing. A file that cannot be written is said once on the log; the events it misses are lost.
class JsonLinesAnalytics final : public AnalyticsSink {
public:
  // `log` must outlive this sink.
  JsonLinesAnalytics(std::filesystem::path file, DebugLog& log);

  void DesignEvent(std::string_view name, float value) override;

private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void Fail(std::string_view what);

  std::filesystem::path path_;
  DebugLog& log_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string line_;  // reused so an event allocates nothing once the line has grown
  bool failed_ = false;
};

}  // namespace airport
