#pragma once

// Bounds of designer numbers past which the game would freeze, stall for good or run into
// infinities (a walker at 1e38 m/s, a flight of a million seconds, a capacity below zero). They
// lie far beyond any sound design; the components' data checks refuse what passes them, naming
// the field and the bound, so that the loader's usual line says what to mend.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace airport {

namespace designer_limits {

inline constexpr float kSpeed = 1000.0f;    // scene units per second: across the airport within a frame
inline constexpr float kSeconds = 3600.0f;  // one designed duration: an hour of game time
inline constexpr float kDistance = 1000.0f;  // a size or an offset, in scene units
inline constexpr float kCash = 1.0e6f;       // what one item is worth
inline constexpr int kCount = 1000000;       // items a stack holds
// Game speeds, as --time-scale takes them.
inline constexpr float kSlowestGameSpeed = 0.001f;
inline constexpr float kFastestGameSpeed = 100.0f;

}  // namespace designer_limits

// A bound or a value as a designer writes it: 1000000 rather than 1e+06, 1e+38 rather than its digits.
template <typename Number>
std::string NumberText(Number n) {
  char digits[32];
  if constexpr (std::is_floating_point_v<Number>)
    if (n == std::trunc(n) && std::abs(n) < Number(1e9))
      return std::string(digits, std::to_chars(digits, digits + sizeof digits, static_cast<long long>(n)).ptr);
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// "" when `value` lies in [min, max]; else "<field>: must lie in <min>..<max>, found <value>".
template <typename Number>
std::string CheckRange(std::string_view field, Number value, Number min, Number max) {
  if (value >= min && value <= max) return "";
  return std::string(field) + ": must lie in " + NumberText(min) + ".." + NumberText(max) + ", found " +
         NumberText(value);
}

// "" when 0 < value <= max; else "<field>: must be above 0 and at most <max>, found <value>".
inline std::string CheckAboveZero(std::string_view field, float value, float max) {
  if (value > 0.0f && value <= max) return "";
  return std::string(field) + ": must be above 0 and at most " + NumberText(max) + ", found " + NumberText(value);
}

}  // namespace airport
