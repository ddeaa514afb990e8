#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace airport {

class XPResourceData;

// Shows a star award as stars that pop up near the spawn marker and fly, one by one, into the
// star counter's place; each adds its 1 to the star counter only when it arrives, so the counter
// rises a step per star. Gate upgrades and star unlock spots reach it through the UIManager.
class UIXPAnimation final : public Component {
public:
  static constexpr const char* kTypeName = "UIXPAnimation";
  static void Describe(TypeBuilder<UIXPAnimation>& t);

  // Makes `incomeValue` stars, one after another at random short intervals, each flying on its
  // own; nothing for 0 or less. Start it as a routine of this component.
  Routine AddValueAnimation(std::int32_t incomeValue);
  // Flies one star into the counter and credits it one frame after the flight ends. The star is
  // this component's to destroy; should something else destroy it first, the flight still keeps
  // its time and the star is credited all the same.
  Routine StarAnimation(NodeHandle star);

  // --- designer data ---
  XPResourceData* m_XPResourceData = nullptr;
  Curve _animationCurve;  // the flight's easing
  TemplateRef starTemplate;
  Node* starSpawnPoint = nullptr;
  Node* starCollectPoint = nullptr;  // the star counter's place

private:
  static std::string CheckData(const UIXPAnimation& animation);
};

}  // namespace airport
