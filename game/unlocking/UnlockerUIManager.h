#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class PlaceUnlocker;
class TextLabel;

// An unlock spot's price label, written at creation and again at every payment step.
class UnlockerUIManager final : public Component {
public:
  static constexpr const char* kTypeName = "UnlockerUIManager";
  static void Describe(TypeBuilder<UnlockerUIManager>& t);

  // The remaining price as the label shows it: 150, 999.5, then 1.0K, 2.5K (always one decimal).
  static std::string PriceText(float price);

  void OnCreate() override;

  // --- designer data ---
  PlaceUnlocker* m_PlaceUnlocker = nullptr;
  TextLabel* cashValue_Text = nullptr;

private:
  static std::string CheckData(const UnlockerUIManager& ui);
  void UpdateText();

  Connection priceChanged_;
};

}  // namespace airport
