#pragma once

#include "platform/core/Component.h"

namespace airport {

// Fades a whole panel: everything drawn under its node is multiplied by its opacity, from 0
// (invisible) to 1 (as drawn).
class PanelGroup final : public Component {
public:
  static constexpr const char* kTypeName = "PanelGroup";
  static void Describe(TypeBuilder<PanelGroup>& t);

  // Values outside 0..1 are taken as the nearer end; a value that is not a number as 0.
  void SetOpacity(float opacity);
  float Opacity() const { return opacity_; }

private:
  static std::string CheckData(const PanelGroup& group);
  float opacity_ = 1.0f;
};

}  // namespace airport
