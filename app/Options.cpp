#include "app/Options.h"

#include <glm/common.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "app/ToolTarget.h"

namespace airport {

namespace {

// What an option's handler may need beyond the options themselves.
struct ParseState {
  double* pendingAt = nullptr;  // the time the next --at sets
};

using Handler = std::string (*)(Options&, ParseState&, std::string_view value);

struct OptionRule {
  const char* name;
  const char* value;  // null: a flag without a value
  const char* help;
  Handler apply;
};

// A finite number in [min, max], or a message saying what was expected.
template <typename Number>
std::string ReadNumber(std::string_view text, Number& out, double min, double max, std::string_view expected) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < min || value > max)
    return "expected " + std::string(expected);
  out = static_cast<Number>(value);
  return "";
}

std::string ReadTarget(std::string_view text, bool isCall, std::string& out) {
  if (!ParseToolTarget(text, isCall))
    return isCall ? "expected NODE/PATH#COMPONENT.OPERATION, or with (ARGUMENT) after it"
                  : "expected NODE/PATH#COMPONENT.FIELD";
  out = text;
  return "";
}

std::string None() { return ""; }

// "WxH" in whole pixels, each side 64 to 8192.
std::string ReadWindowSize(std::string_view text, glm::vec2& out) {
  const std::size_t x = text.find('x');
  glm::vec2 size{0.0f};
  if (x == std::string_view::npos || !ReadNumber(text.substr(0, x), size.x, 64, 8192, "").empty() ||
      !ReadNumber(text.substr(x + 1), size.y, 64, 8192, "").empty() || size != glm::floor(size))
    return "expected WIDTHxHEIGHT in whole pixels, each 64 to 8192, like 540x960";
  out = size;
  return "";
}

const OptionRule kOptions[] = {
    {"--headless", nullptr, "run without a window",
     [](Options& o, ParseState&, std::string_view) { o.headless = true; return None(); }},
    {"--seconds", "N", "run N seconds of game time, print a summary line and end (headless default: 0, load only)",
     [](Options& o, ParseState&, std::string_view v) { return ReadNumber(v, o.seconds.emplace(), 0, 1e9, "seconds, 0 or more"); }},
    {"--dt", "S", "frame time in seconds (default 1/60)",
     [](Options& o, ParseState&, std::string_view v) { return ReadNumber(v, o.dt, 1e-4, 1, "seconds from 0.0001 to 1"); }},
    {"--seed", "S", "seed of the random source (default 1)",
     [](Options& o, ParseState&, std::string_view v) {
       const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
       return error == std::errc() && end == v.data() + v.size() ? None() : "expected a whole number from 0 to 4294967295";
     }},
    {"--time-scale", "X", "game speed at the start (default 1)",
     [](Options& o, ParseState&, std::string_view v) { return ReadNumber(v, o.timeScale, 1e-3, 100, "a speed from 0.001 to 100"); }},
    {"--scene", "FILE", "the scene file to load (default scenes/airport.json)",
     [](Options& o, ParseState&, std::string_view v) { o.scene = v; return None(); }},
    {"--save-dir", "DIR", "the folder of the saved progress and analytics (default: the user's data folder)",
     [](Options& o, ParseState&, std::string_view v) { o.saveDir = v; return None(); }},
    {"--watch", "NODE#TYPE.FIELD", "print the field as a JSON line with the game time whenever it changes (repeatable)",
     [](Options& o, ParseState&, std::string_view v) { return ReadTarget(v, false, o.watches.emplace_back()); }},
    {"--trace", nullptr, "print every design event and debug log line as a JSON line with the game time",
     [](Options& o, ParseState&, std::string_view) { o.trace = true; return None(); }},
    {"--input", "FILE", "replay a pointer script: lines of \"TIME down|held|up X Y\", X and Y from 0 to 1",
     [](Options& o, ParseState&, std::string_view v) { o.inputScript = v; return None(); }},
    {"--call", "NODE#TYPE.OPERATION", "invoke the operation at the time of the --at after it, else at the start (repeatable)",
     [](Options& o, ParseState& s, std::string_view v) {
       ScheduledCall& call = o.calls.emplace_back();
       s.pendingAt = &call.at;
       return ReadTarget(v, true, call.target);
     }},
    {"--at", "T", "the game time, in seconds, of the --call or --screenshot before it",
     [](Options&, ParseState& s, std::string_view v) {
       if (!s.pendingAt) return std::string("comes after the --call or --screenshot it times");
       double* at = std::exchange(s.pendingAt, nullptr);
       return ReadNumber(v, *at, 0, 1e9, "seconds, 0 or more");
     }},
    {"--window", "WxH", "the window's size in pixels (default 540x960, phone-shaped)",
     [](Options& o, ParseState&, std::string_view v) { return ReadWindowSize(v, o.screenSize); }},
    {"--screenshot", "FILE", "draw the game at the time of the --at after it (default 0) into a PNG file and exit",
     [](Options& o, ParseState& s, std::string_view v) { o.screenshot = v; s.pendingAt = &o.screenshotAt; return None(); }},
    {"--help", nullptr, "show this help", [](Options& o, ParseState&, std::string_view) { o.help = true; return None(); }},
};

const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : kOptions)
    if (name == rule.name) return &rule;
  return nullptr;
}

}  // namespace

ParsedOptions ParseOptions(std::span<const char* const> args) {
  ParsedOptions parsed;
  ParseState state;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    bool inlineValue = false;
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      inlineValue = true;
    }
    const OptionRule* rule = FindOption(arg == "-h" ? "--help" : arg);
    if (!rule) {
      parsed.error = arg.starts_with("-") ? "unknown option " + std::string(arg) : "unexpected argument " + std::string(arg);
      return parsed;
    }
    if (rule->value && !inlineValue) {
      if (i + 1 == args.size()) {
        parsed.error = std::string(rule->name) + " needs a value " + rule->value;
        return parsed;
      }
      value = args[++i];
    } else if (!rule->value && inlineValue) {
      parsed.error = std::string(rule->name) + " takes no value";
      return parsed;
    }
    if (std::string problem = rule->apply(parsed.options, state, value); !problem.empty()) {
      parsed.error = std::string(rule->name) + (rule->value ? " " + std::string(value) : "") + ": " + problem;
      return parsed;
    }
  }
  return parsed;
}

std::string Usage() {
  std::string usage = "usage: airport [options]\n";
  for (const OptionRule& rule : kOptions) {
    std::string left = std::string("  ") + rule.name + (rule.value ? std::string(" ") + rule.value : "");
    if (left.size() < 28) left.resize(28, ' ');
    usage += left + "  " + rule.help + "\n";
  }
  return usage;
}

}  // namespace airport
