#pragma once

#include <glm/vec2.hpp>

#include "platform/core/World.h"

namespace airport {

class MainCamera;
class PointerInput;

// Turns presses on the interface into button clicks, as a finger expects: a button is clicked when
// the press that went down on it also comes up on it. Runs at the start of the frame, after the
// pointer is sampled (add it to the world after the PointerInput), so clicks happen inside the
// frame like everything else the game does.
class WindowButtons final : public WorldSystem {
public:
  WindowButtons(World& world, const PointerInput& pointer, const MainCamera& screen)
      : world_(world), pointer_(pointer), screen_(screen) {}

  void OnFrameBegin() override;

private:
  World& world_;
  const PointerInput& pointer_;
  const MainCamera& screen_;
  // Where the press went down; the button is looked up again at release, so a button removed in
  // between is never touched.
  glm::vec2 pressedAt_{0.0f};
  bool pressed_ = false;
};

}  // namespace airport
