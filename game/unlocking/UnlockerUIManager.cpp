/*
 * Keeps a spot's price label in step with its remaining price. UpdateText writes the label once at
 * creation, then again whenever the spot reports a price change; PriceText does the formatting.
 */
#include "game/unlocking/UnlockerUIManager.h"

#include <array>
#include <charconv>

#include "game/frame/NumberText.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "platform/ui/TextLabel.h"

namespace airport {

void UnlockerUIManager::Describe(TypeBuilder<UnlockerUIManager>& t) {
  t.Field<&UnlockerUIManager::m_PlaceUnlocker>("m_PlaceUnlocker");
  t.Field<&UnlockerUIManager::cashValue_Text>("cashValue_Text");
  t.Check(&UnlockerUIManager::CheckData);
}

std::string UnlockerUIManager::CheckData(const UnlockerUIManager& ui) {
  if (!ui.m_PlaceUnlocker) return "m_PlaceUnlocker: the spot must be set";
  if (!ui.cashValue_Text) return "cashValue_Text: the price label must be set";
  return "";
}

std::string UnlockerUIManager::PriceText(float price) {
  if (price < 1000.0f) return PlainNumber(price);
  std::array<char, 64> text{};
  // One byte is held back for the K. No float needs more: the largest, divided by 1000, has 36
  // digits before the point. There is no step above K, so 1500000 reads 1500.0K.
  const auto written =
      std::to_chars(text.data(), text.data() + text.size() - 1, price / 1000.0f, std::chars_format::fixed, 1);
  *written.ptr = 'K';
  return std::string(text.data(), written.ptr + 1);
}

void UnlockerUIManager::OnCreate() {
  // Written before connecting, since the event reports only later changes.
  UpdateText();
  priceChanged_ = m_PlaceUnlocker->UnlockerPriceChangeEvent.Connect<&UnlockerUIManager::UpdateText>(this);
}

void UnlockerUIManager::UpdateText() { cashValue_Text->SetText(PriceText(m_PlaceUnlocker->CurrentUnlockingPrice())); }

}  // namespace airport
