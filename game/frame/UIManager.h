#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class ClipPlayer;
class ResourceDataScriptable;
class TextLabel;
class UIXPAnimation;
class UIXPManager;

// The heads-up display: shows the cash counter and pulses it at every change, and carries the
// game-speed and extra-cash operations that interface buttons call. The one shared instance is
// where other components find the cash counter, the star level panel and the flying stars that
// show a star award.
class UIManager final : public Component {
public:
  static constexpr const char* kTypeName = "UIManager";
  static void Describe(TypeBuilder<UIManager>& t);

  // The scene's display, registered when it was created; a bare one when the scene has none.
  static UIManager& Instance(World& world);

  // Steps through TimeScaleMultipliers: each press sets the game speed to the next multiplier;
  // the press after the last changes nothing and the one after that starts again at the first.
  void ChangeTimeScale();
  void SpawnDummyCash();

  void OnCreate() override;
  void OnDestroyed() override;

  // --- designer data ---
  ResourceDataScriptable* CashResourceData = nullptr;
  airport::UIXPManager* UIXPManager = nullptr;  // the field bears its type's name
  UIXPAnimation* m_UIXPAnimation = nullptr;
  ClipPlayer* _animation = nullptr;          // the cash counter's clips
  TextLabel* CashCounter_Text = nullptr;
  std::vector<float> TimeScaleMultipliers;
  TextLabel* Multiplier_Text = nullptr;
  int index = 0;  // the next multiplier

private:
  static std::string CheckData(const UIManager& ui);
  void OnCashChanged();
  void UpdateCashText();

  Connection cashChanged_;
};

}  // namespace airport
