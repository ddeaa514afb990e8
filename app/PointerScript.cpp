/*
 * Reads a pointer script into timed steps and replays them into the game's PointerInput. Parsing
 * works line by line and stops at the first bad line with its file name and number. It also makes
 * sure that times never decrease, and the player relies on this: it walks the steps with a single
 * forward index and feeds those that have come due at the start of a frame.
 */
#include "app/PointerScript.h"

#include <charconv>
#include <cmath>

#include "app/ToolTime.h"
#include "platform/scene/TextFile.h"
#include "platform/ui/PointerInput.h"

namespace airport {

namespace {

// Cuts the next word off the front of `line`; an empty result means the line is used up. Counting
// '\r' as a blank lets files with Windows line ends parse.
std::string_view NextWord(std::string_view& line) {
  const std::size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(start);
  const std::size_t end = std::min(line.find_first_of(" \t\r"), line.size());
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(end);
  return word;
}

// The whole word must be a finite number, so "0.5," and "nan" both fail.
bool ReadDouble(std::string_view word, double& out) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

}  // namespace

// Appends to `steps`, and those read before a bad line stay there, so the returned text decides
// whether they may be used.
std::string ParsePointerScript(std::string_view text, std::string_view fileName, std::vector<PointerStep>& steps) {
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t newline = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, newline);
    // The last line may lack its newline; the min keeps the cut within the text.
    text.remove_prefix(std::min(newline + 1, text.size()));
    ++lineNumber;
    auto problem = [&](std::string_view what) {
      return std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + std::string(what);
    };

    const std::string_view first = NextWord(line);
    // A '#' counts only at the start of a line; after X and Y it is an error like other extra
    // text.
    if (first.empty() || first.front() == '#') continue;
    PointerStep step;
    double x = 0.0, y = 0.0;
    if (!ReadDouble(first, step.time) || step.time < 0.0) return problem("expected a game time in seconds, 0 or more");
    // Equal times are allowed, and such steps play in file order.
    if (!steps.empty() && step.time < steps.back().time) return problem("the time goes back");
    const std::string_view action = NextWord(line);
    if (action == "down")
      step.action = PointerStep::Action::Down;
    else if (action == "held")
      step.action = PointerStep::Action::Held;
    else if (action == "up")
      step.action = PointerStep::Action::Up;
    else
      return problem("expected down, held or up after the time");
    // The || runs left to right, which is what makes the first word X and the second Y.
    if (!ReadDouble(NextWord(line), x) || !ReadDouble(NextWord(line), y) || x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0)
      return problem("expected X and Y from 0 to 1 after the action");
    if (!NextWord(line).empty()) return problem("expected nothing after X and Y");
    step.viewport = {static_cast<float>(x), static_cast<float>(y)};
    steps.push_back(step);
  }
  return "";
}

std::string ReadPointerScript(const std::filesystem::path& file, std::vector<PointerStep>& steps) {
  std::string text, error;
  if (!ReadTextFile(file, text, error)) return file.string() + ": " + error;
  return ParsePointerScript(text, file.string(), steps);
}

PointerScriptPlayer::PointerScriptPlayer(const World& world, PointerInput& pointer, glm::vec2 screenSize,
                                         std::vector<PointerStep> steps)
    : world_(world), pointer_(pointer), screenSize_(screenSize), steps_(std::move(steps)) {}

void PointerScriptPlayer::OnFrameBegin() {
  // A long frame may feed several steps, in order, and next_ makes sure that none is fed twice.
  for (; next_ < steps_.size() && IsDue(steps_[next_].time, world_.Time()); ++next_) {
    const PointerStep& step = steps_[next_];
    // On a 540x960 screen, the viewport point (0.5, 0.25) becomes pixel (270, 240).
    const glm::vec2 screen = step.viewport * screenSize_;
    switch (step.action) {
      case PointerStep::Action::Down: pointer_.Press(screen); break;
      case PointerStep::Action::Held: pointer_.Move(screen); break;
      case PointerStep::Action::Up: pointer_.Release(screen); break;
    }
  }
}

}  // namespace airport
