#pragma once

#include "platform/core/Component.h"

namespace airport {

// The two arrows of a tutorial. Both are plain nodes the steps show and hide; these keep them on
// what they point at, which may move (a passenger) or be far off screen.

// Hovers `height` above its target, wherever that goes; its bounce is a clip on a child.
class TargetArrow final : public Component {
public:
  static constexpr const char* kTypeName = "TargetArrow";
  static void Describe(TypeBuilder<TargetArrow>& t);

  void OnLateFrame() override;

  // --- designer data ---
  Node* target = nullptr;  // the place the player should go: the node of its zone
  float height = 3.0f;

private:
  static std::string CheckData(const TargetArrow& arrow);
};

// Lies at the player's feet and turns about y to point at its target.
class PointerArrow final : public Component {
public:
  static constexpr const char* kTypeName = "PointerArrow";
  static void Describe(TypeBuilder<PointerArrow>& t);

  void OnLateFrame() override;

  // --- designer data ---
  Node* feet = nullptr;  // the player's node
  Node* target = nullptr;

private:
  static std::string CheckData(const PointerArrow& arrow);
};

}  // namespace airport
