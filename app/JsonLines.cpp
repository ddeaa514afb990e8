/*
 * Builds each output line in one buffer: Begin overwrites it with the time and frame, the caller
 * appends members, and End closes and writes it.
 */
#include "app/JsonLines.h"

#include <charconv>

#include "platform/core/World.h"

namespace airport {

// Six fixed decimals are trimmed from the right: 1.500000 becomes 1.5. For 60.000000 the point
// stops the loop, so the zero of 60 survives, and then the point goes too.
void AppendSeconds(std::string& out, double seconds) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 6);
  std::string_view number(text, static_cast<std::size_t>(written.ptr - text));
  while (number.ends_with('0')) number.remove_suffix(1);
  if (number.ends_with('.')) number.remove_suffix(1);
  out += number;
}

std::string& JsonLines::Begin() {
  line_.assign("{\"time\":");
  AppendSeconds(line_, world_.Time());
  line_ += ",\"frame\":";
  line_ += std::to_string(world_.FrameCount());
  line_ += ',';
  return line_;
}

void JsonLines::End() {
  line_ += "}\n";
  std::fwrite(line_.data(), 1, line_.size(), out_);
}

}  // namespace airport
