/*
 * Writes design events to a file as lines of JSON. The constructor makes the folder and opens the
 * file for appending; DesignEvent then builds a whole line in the reused buffer, writes it in one
 * call and flushes it. Trouble at any of these steps goes through Fail, which logs only the first.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include <array>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/core/DebugLog.h"

namespace airport {

namespace {

void AppendEscaped(std::string& line, std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  for (const char c : text) {
    switch (c) {
      case '"': line += "\\\""; break;
      case '\\': line += "\\\\"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      case '\t': line += "\\t"; break;
      case '\b': line += "\\b"; break;
      case '\f': line += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          line += "\\u00";
          line += kHex[static_cast<unsigned char>(c) >> 4];
          line += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
          line += c;
        }
    }
  }
}

// JSON has no NaN or infinity; such a value is written as null.
void AppendNumber(std::string& line, float value) {
  if (!std::isfinite(value)) {
    line += "null";
    return;
  }
  std::array<char, 64> text{};
  // to_chars ignores the locale, so the decimal mark is a point as JSON requires, and it gives the
  // shortest text that reads back as the same float.
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  line.append(text.data(), written.ptr);
}

void AppendInteger(std::string& line, long long value) {
  std::array<char, 24> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  line.append(text.data(), written.ptr);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, DebugLog& log)
    : path_(std::move(file)), log_(log) {
  std::error_code error;
  // The error_code form reports failure without throwing, and a folder that already exists is no
  // error.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
  if (error) {
    Fail("cannot create its folder: " + error.message());
    return;
  }
  file_.reset(std::fopen(path_.c_str(), "a"));
  if (!file_) Fail(std::strerror(errno));
}

void JsonLinesAnalytics::DesignEvent(std::string_view name, float value) {
  // Without an open file events are dropped silently; the constructor has already logged why.
  if (!file_) return;
  line_.clear();
  line_ += "{\"event\":\"";
  AppendEscaped(line_, name);
  line_ += "\",\"value\":";
  AppendNumber(line_, value);
  line_ += ",\"time\":";
  AppendInteger(line_, static_cast<long long>(std::time(nullptr)));
  line_ += "}\n";
  // Flushed at once so that a crash loses no event.
  const bool written = std::fwrite(line_.data(), 1, line_.size(), file_.get()) == line_.size() &&
                       std::fflush(file_.get()) == 0;
  // The file stays open after a failed write, so the next event is still tried.
  if (!written) Fail(std::strerror(errno));
}

void JsonLinesAnalytics::Fail(std::string_view what) {
  if (failed_) return;
  failed_ = true;
  log_.Write("Analytics: cannot write " + path_.string() + " (" + std::string(what) +
             "); design events are lost");
}

}  // namespace airport
