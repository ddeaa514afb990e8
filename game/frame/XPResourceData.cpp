/*
 * Loads the stored total and sends loading, setting and adding through SetValue, so
 * ValueChangeEvent listeners run before the save and AddValueEvent listeners after it.
 */
#include "game/frame/XPResourceData.h"

#include "game/frame/PlayerPrefsManager.h"

namespace airport {

void XPResourceData::OnCreate() {
  // Set first, because SetValue saves through prefs_.
  prefs_ = &PlayerPrefsManager::Instance(GetWorld());
  SetValue(prefs_->LoadXPResource(_valueKeyStr));
}

void XPResourceData::SetValue(std::int32_t value) {
  _value = value;
  ValueChangeEvent.Invoke();
  prefs_->SaveXPResource(_valueKeyStr, _value);
}

void XPResourceData::AddValue(std::int32_t incomeValue) {
  SetValue(_value + incomeValue);
  AddValueEvent.Invoke(incomeValue);
}

}  // namespace airport
