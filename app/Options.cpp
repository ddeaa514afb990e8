/*
 * Turns the command line into an Options value, builds the help text from the same table, and
 * warns about times that the run will not reach. ParseOptions finds each option's rule in kOptions
 * and hands the value to its handler, which writes straight into the options and returns an error
 * text, empty on success. A ParseState lives for one parse and ties a --call or --screenshot to
 * the --at after it. Rules that span several options are checked once the whole line is read, so
 * they hold in whatever order the options came. TimingWarnings works on finished options and
 * reports without failing the parse.
 */
#include "app/Options.h"

#include <glm/common.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "app/JsonLines.h"
#include "app/ToolTarget.h"
#include "app/ToolTime.h"

namespace airport {

namespace {

// What an option's handler may need beyond the options themselves.
struct ParseState {
  double* pendingAt = nullptr;  // the time the next --at sets
};

using Handler = std::string (*)(Options&, ParseState&, std::string_view value);

// Game times on the command line: enough for any run, and exact to the microsecond in a double.
constexpr double kMaxSeconds = 1e9;
// Spells out kMaxSeconds for the error text, so the two must change together.
constexpr std::string_view kSecondsRange = "seconds from 0 to 1000000000";

// Handlers are plain function pointers, so their lambdas cannot capture; whatever one must
// remember for a later option goes through ParseState.
struct OptionRule {
  const char* name;
  const char* value;  // null: a flag without a value
  const char* help;  // lines after the first are shown indented under it
  Handler apply;
};

// A finite number in [min, max], or a message saying what was expected.
template <typename Number>
std::string ReadNumber(std::string_view text, Number& out, double min, double max, std::string_view expected) {
  // Parsed and range-checked as a double whatever Number is, so that rounding cannot shift a
  // limit: 0.0001 as a float lies just under the double 1e-4, and checking after the cast would
  // refuse the lowest --dt allowed.
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "5s". The finite check is needed because
  // from_chars also reads "inf" and "nan", and a nan would pass both range comparisons.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < min || value > max)
    return "expected " + std::string(expected);
  out = static_cast<Number>(value);
  return "";
}

// Checks the form only and keeps the text; whether the node exists is found out when the call is
// made.
std::string ReadCallTarget(std::string_view text, std::string& out) {
  if (!ParseToolTarget(text)) return "expected NODE/PATH#COMPONENT.OPERATION";
  out = text;
  return "";
}

// The parsed WatchTarget serves only as a check and is dropped; the options keep the text, so it
// has to be parsed again where it is used.
std::string ReadWatch(std::string_view text, std::string& out) {
  WatchTarget target;
  if (std::string problem = ParseWatch(text, target); !problem.empty()) return problem;
  out = text;
  return "";
}

// Gives the flag handlers a std::string to return, since a lambda returning a bare "" would not
// convert to Handler.
std::string None() { return ""; }

// "WxH" in whole pixels, each side 64 to 8192.
std::string ReadWindowSize(std::string_view text, glm::vec2& out) {
  // Splits at the first 'x', so "540x960x2" leaves "960x2" for the height and fails there. The
  // messages of the two ReadNumber calls are thrown away in favour of one that describes the whole
  // form.
  const std::size_t x = text.find('x');
  glm::vec2 size{0.0f};
  if (x == std::string_view::npos || !ReadNumber(text.substr(0, x), size.x, 64, 8192, "").empty() ||
      !ReadNumber(text.substr(x + 1), size.y, 64, 8192, "").empty() || size != glm::floor(size))
    return "expected WIDTHxHEIGHT in whole pixels, each 64 to 8192, like 540x960";
  // Assigned only once both sides are sound, so a bad size leaves the default in place.
  out = size;
  return "";
}

// "KEY=int:V", "KEY=float:V" or "KEY=string:V"; the key ends at the first '='.
std::string ReadStoreSeed(std::string_view text, StoreSeed& out) {
  static constexpr std::string_view kForm = "expected KEY=int:V, KEY=float:V or KEY=string:V";
  const std::size_t equals = text.find('=');
  // Searched from the '=' on, so a key may hold a colon: "a:b=int:3" gives key "a:b", kind "int"
  // and value "3". Without an '=' this search starts at npos and finds nothing either.
  const std::size_t colon = text.find(':', equals);
  if (equals == 0 || equals == std::string_view::npos || colon == std::string_view::npos) return std::string(kForm);
  out.key = text.substr(0, equals);
  const std::string_view kind = text.substr(equals + 1, colon - equals - 1);
  const std::string_view value = text.substr(colon + 1);
  // Taken before any number is read, so a text may be empty or hold further ':' and '='
  // characters.
  if (kind == "string") {
    out.value = std::string(value);
    return "";
  }
  double number = 0.0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  const bool isNumber = error == std::errc() && end == value.data() + value.size() && std::isfinite(number);
  // The range is checked before the cast because converting a double outside the range of int32 is
  // undefined behaviour. Any spelling of a whole number will do: "1e3" gives 1000, while "2.5" is
  // refused.
  if (kind == "int") {
    if (!isNumber || number != std::floor(number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
      return "expected a whole number from -2147483648 to 2147483647 after int:";
    out.value = static_cast<std::int32_t>(number);
    return "";
  }
  if (kind == "float") {
    if (!isNumber || std::abs(number) > std::numeric_limits<float>::max()) return "expected a number after float:";
    out.value = static_cast<float>(number);
    return "";
  }
  return std::string(kForm);
}

// The order here is the order of the help text. A repeatable option appends to a vector with
// emplace_back, while a repeated single option overwrites the earlier value.
const OptionRule kOptions[] = {
    {"--headless", nullptr, "run without a window",
     [](Options& o, ParseState&, std::string_view) { o.headless = true; return None(); }},
    {"--seconds", "N", "run N seconds of game time, print a summary line and end (headless default: 0, load only)",
     [](Options& o, ParseState&, std::string_view v) { return ReadNumber(v, o.seconds.emplace(), 0, kMaxSeconds, kSecondsRange); }},
    {"--dt", "S", "frame time in seconds (default 1/60)",
     [](Options& o, ParseState&, std::string_view v) { return ReadNumber(v, o.dt, 1e-4, 1, "seconds from 0.0001 to 1"); }},
    {"--seed", "S", "seed of the random source (default 1)",
     [](Options& o, ParseState&, std::string_view v) {
       // Read directly as an unsigned 32-bit integer: from_chars takes no minus sign for such a
       // type and reports an overflow as an error, which gives the stated range without further
       // checks.
       const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
       return error == std::errc() && end == v.data() + v.size() ? None() : "expected a whole number from 0 to 4294967295";
     }},
    {"--time-scale", "X", "game speed at the start (default 1)",
     [](Options& o, ParseState&, std::string_view v) { return ReadNumber(v, o.timeScale, 1e-3, 100, "a speed from 0.001 to 100"); }},
    {"--autopilot", nullptr,
     "a bot plays, headless, through the joystick as a finger would: it works the desk while\n"
     "passengers wait, cleans dirty spots and collects the cash, piled or thrown at the gates; its\n"
     "choices follow --seed",
     [](Options& o, ParseState&, std::string_view) { o.autopilot = true; return None(); }},
    {"--scene", "FILE", "the scene file to load (default scenes/airport.json)",
     [](Options& o, ParseState&, std::string_view v) { o.scene = v; return None(); }},
    {"--loading", nullptr, "start at the loading scene (scenes/loading.json), which loads the --scene in the background",
     [](Options& o, ParseState&, std::string_view) { o.loading = true; return None(); }},
    {"--save-dir", "DIR", "the folder of the saved progress and analytics (default: the user's data folder)",
     [](Options& o, ParseState&, std::string_view v) { o.saveDir = v; return None(); }},
    {"--store", "KEY=KIND:V",
     "seed the progress store before the scene starts, KIND being int, float or string (repeatable);\n"
     "only with --save-dir, so that a player's own progress is never overwritten",
     [](Options& o, ParseState&, std::string_view v) { return ReadStoreSeed(v, o.stores.emplace_back()); }},
    {"--watch", "WHAT",
     "print a value as a JSON line with the game time whenever it changes (repeatable), WHAT being\n"
     "NODE/PATH#COMPONENT.VALUE  a designer field or run-time value of the node's component\n"
     "NODE/PATH.position         the node's position in the world; also .rotation, .active\n"
     "count:NAME                 how many live nodes carry that name or tag",
     [](Options& o, ParseState&, std::string_view v) { return ReadWatch(v, o.watches.emplace_back()); }},
    {"--trace", nullptr, "print every design event and debug log line as a JSON line with the game time",
     [](Options& o, ParseState&, std::string_view) { o.trace = true; return None(); }},
    {"--input", "FILE",
     "replay a pointer script: lines of \"TIME down|held|up X Y\", X and Y from 0 to 1 across the\n"
     "screen, from its bottom left corner, y up",
     [](Options& o, ParseState&, std::string_view v) { o.inputScript = v; return None(); }},
    {"--call", "NODE#TYPE.OPERATION", "invoke the operation at the time of the --at after it, else at the start (repeatable)",
     [](Options& o, ParseState& s, std::string_view v) {
       ScheduledCall& call = o.calls.emplace_back();
       // Points into the calls vector. The next --call may move the elements, but it also sets
       // this pointer anew, so an --at never writes through an old address. A call that gets no
       // --at keeps time 0.
       s.pendingAt = &call.at;
       return ReadCallTarget(v, call.target);
     }},
    {"--arg", "V",
     "the argument of the --call before it, as its operation takes one: a whole number, a number,\n"
     "a text, NODE/PATH or NODE/PATH#TYPE",
     [](Options& o, ParseState&, std::string_view v) {
       // Goes to the latest --call whether or not its --at has been read, so --arg and --at may
       // come in either order.
       if (o.calls.empty()) return std::string("comes after the --call it goes with");
       if (o.calls.back().argument) return std::string("a --call takes one --arg");
       o.calls.back().argument = std::string(v);
       return None();
     }},
    {"--at", "T", "the game time, in seconds, of the --call or --screenshot before it",
     [](Options&, ParseState& s, std::string_view v) {
       if (!s.pendingAt) return std::string("comes after the --call or --screenshot it times");
       // Taking the pointer away lets one --at serve one --call or --screenshot; a second --at in
       // a row gets the message above.
       double* at = std::exchange(s.pendingAt, nullptr);
       return ReadNumber(v, *at, 0, kMaxSeconds, kSecondsRange);
     }},
    {"--window", "WxH", "the window's size in pixels (default 540x960, phone-shaped)",
     [](Options& o, ParseState&, std::string_view v) { return ReadWindowSize(v, o.screenSize); }},
    {"--screenshot", "FILE", "draw the game at the time of the --at after it (default 0) into a PNG file and exit",
     [](Options& o, ParseState& s, std::string_view v) { o.screenshot = v; s.pendingAt = &o.screenshotAt; return None(); }},
    {"--help", nullptr, "show this help", [](Options& o, ParseState&, std::string_view) { o.help = true; return None(); }},
};

// Matches the whole name, so abbreviations are not accepted; null means there is no such option.
const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : kOptions)
    if (name == rule.name) return &rule;
  return nullptr;
}

}  // namespace

// Stops at the first problem and returns it in `error`, with the options filled in only up to that
// point, so callers must look at `error` before using them. A --help does not end the parse: a
// mistake after it is still reported.
ParsedOptions ParseOptions(std::span<const char* const> args) {
  ParsedOptions parsed;
  ParseState state;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    bool inlineValue = false;
    // Cut at the first '=' only, so "--store=coins=int:5" becomes "--store" with the value
    // "coins=int:5". Arguments without the leading dashes are left whole for the error message.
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
    // Tests inlineValue rather than an empty value, so that "--scene=" counts as given, with an
    // empty text.
    if (rule->value && !inlineValue) {
      if (i + 1 == args.size()) {
        parsed.error = std::string(rule->name) + " needs a value " + rule->value;
        return parsed;
      }
      // Consumes the next argument whatever it looks like, so "--seconds -1" reaches the range
      // check instead of being taken for an unknown option.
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
  // The first conflict found is the one reported. These tests need the final options: --store may
  // well come before the --save-dir that allows it.
  if (!parsed.options.stores.empty() && parsed.options.saveDir.empty())
    parsed.error = "--store needs --save-dir: it seeds a save folder of its own, never the player's progress";
  else if (parsed.options.autopilot && !parsed.options.headless)
    parsed.error = "--autopilot plays headless runs: add --headless";
  else if (parsed.options.loading && (!parsed.options.watches.empty() || !parsed.options.calls.empty()))
    parsed.error = "--loading starts without the game scene's nodes: --watch and --call name them; leave one out";
  else if (parsed.options.autopilot && !parsed.options.inputScript.empty())
    parsed.error = "--autopilot and --input both steer the finger: give one of them";
  return parsed;
}

// Lays out names on the left and help from column 30 on, both taken from kOptions, so a new rule
// shows up here by itself.
std::string Usage() {
  constexpr std::size_t kColumn = 30;
  std::string usage = "usage: airport [options]\n";
  for (const OptionRule& rule : kOptions) {
    std::string left = std::string("  ") + rule.name + (rule.value ? std::string(" ") + rule.value : "");
    // At least two spaces part the name from its help. "  --call NODE#TYPE.OPERATION" is 28
    // characters and just fits the column; a longer name pushes its first help line to the right.
    left.resize(std::max(left.size() + 2, kColumn), ' ');
    std::string_view help = rule.help;
    // Emits the help up to each newline and drops it from the view; the last or only line is
    // written after the loop.
    for (std::size_t newline; (newline = help.find('\n')) != std::string_view::npos; help.remove_prefix(newline + 1)) {
      usage += left;
      usage += help.substr(0, newline);
      usage += '\n';
      // From the second line on the name gives way to blanks, two deeper than the column.
      left.assign(kColumn + 2, ' ');
    }
    usage += left;
    usage += help;
    usage += '\n';
  }
  return usage;
}

// Expects options that passed ParseOptions. An empty result means that each --call and a window's
// picture fall within the run.
std::vector<std::string> TimingWarnings(const Options& options) {
  std::vector<std::string> warnings;
  auto late = [&warnings](std::string what, double at, std::string_view past, double end, std::string_view outcome) {
    // Uses the same IsDue test that ScheduledCalls applies to its calls, so the warning and the
    // run judge a borderline time alike.
    if (IsDue(at, end)) return;
    what += " --at ";
    AppendSeconds(what, at);
    what += " lies past ";
    what += past;
    what += ' ';
    AppendSeconds(what, end);
    what += ": ";
    what += outcome;
    warnings.push_back(std::move(what));
  };
  // A headless run ends at --seconds (0 when not given), a window run at --seconds when given, and
  // a picture ends the window at its --at.
  const std::optional<double> end = options.headless ? options.seconds.value_or(0.0) : options.seconds;
  // A headless run is not cut short by a picture, so there the screenshot's time sets no limit.
  const bool picture = !options.headless && !options.screenshot.empty();
  constexpr std::string_view kNever = "it will not be made in this run";
  for (const ScheduledCall& call : options.calls) {
    // The two limits are tested separately: with --seconds 10 and a window picture at 3, a call at
    // 12 gives two warnings and a call at 5 gives one.
    if (end) late("--call " + call.target, call.at, "--seconds", *end, kNever);
    if (picture) late("--call " + call.target, call.at, "the --screenshot's --at", options.screenshotAt, kNever);
  }
  if (picture && end)
    late("--screenshot " + options.screenshot.string(), options.screenshotAt, "--seconds", *end,
         "the window closes first; the picture will not be drawn");
  return warnings;
}

}  // namespace airport
