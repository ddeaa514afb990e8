#include "game/frame/NumberText.h"

#include <array>
#include <charconv>

namespace airport {

std::string PlainNumber(float value) {
  std::array<char, 64> text{};  // room for the widest float: 39 digits or 45 decimals
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return std::string(text.data(), written.ptr);
}

}  // namespace airport
