#pragma once

#include <glm/vec2.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace airport {

class PointerInput;

// One step of a pointer script: at a game time the finger goes down, is held (and moves) or goes
// up at a point of the screen given in 0..1 of its width and height (viewport coordinates, origin
// bottom left).
struct PointerStep {
  enum class Action { Down, Held, Up };
  double time = 0.0;
  Action action = Action::Down;
  glm::vec2 viewport{0.0f};
};

// Reads a script: one step per line, "TIME down|held|up X Y"; blank lines and lines starting with
// '#' are skipped; times never go back. Empty, or "<file>:<line>: <what is wrong>".
std::string ParsePointerScript(std::string_view text, std::string_view fileName, std::vector<PointerStep>& steps);
std::string ReadPointerScript(const std::filesystem::path& file, std::vector<PointerStep>& steps);

// Plays a script through the real pointer input: at the start of each frame, before the pointer
// is sampled, every step due by the frame's game time is fed in, in screen pixels.
class PointerScriptPlayer final : public WorldSystem {
public:
  PointerScriptPlayer(const World& world, PointerInput& pointer, glm::vec2 screenSize, std::vector<PointerStep> steps);

  void OnFrameBegin() override;

private:
  const World& world_;
  PointerInput& pointer_;
  glm::vec2 screenSize_;
  std::vector<PointerStep> steps_;
  std::size_t next_ = 0;
};

}  // namespace airport
