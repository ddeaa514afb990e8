/*
 * Writes each log line and design event as one JSON line, built in the string that JsonLines lends
 * between Begin and End.
 */
#include "app/Trace.h"

#include "app/JsonLines.h"
#include "platform/scene/ValueJson.h"

namespace airport {

void Trace::Line(std::string_view text) {
  std::string& line = out_.Begin();
  line += "\"log\":";
  AppendJsonText(line, text);
  out_.End();
}

void Trace::DesignEvent(std::string_view name, float value) {
  std::string& line = out_.Begin();
  line += "\"event\":";
  AppendJsonText(line, name);
  line += ",\"value\":";
  AppendJsonNumber(line, value);
  out_.End();
  // Null until ForwardTo is called.
  if (analytics_) analytics_->DesignEvent(name, value);
}

}  // namespace airport
