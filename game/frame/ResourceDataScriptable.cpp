/*
 * Keeps one cash amount in step with its saved copy and with whoever listens for changes. Loading,
 * earning and spending all go through SetValue, which stores the amount, saves it through
 * PlayerPrefsManager and then raises the event. OnCreate must run first, since it fetches the
 * manager that SetValue writes through.
 */
#include "game/frame/ResourceDataScriptable.h"

#include "game/frame/NumberText.h"
#include "game/frame/PlayerPrefsManager.h"
#include "platform/ui/TextLabel.h"

namespace airport {

void ResourceDataScriptable::Describe(TypeBuilder<ResourceDataScriptable>& t) {
  t.Field<&ResourceDataScriptable::_value>("_value");
  t.Field<&ResourceDataScriptable::_cashKey>("_cashKey");
  t.Operation<&ResourceDataScriptable::IncreaseValue>("IncreaseValue");
  t.Operation<&ResourceDataScriptable::DecreaseValue>("DecreaseValue");
  t.Operation<&ResourceDataScriptable::UpdateText>("UpdateText");
}

namespace {

// A positive number text rounded to at most one decimal digit, half away from zero, with no
// trailing zero decimal ("0.#").
std::string OneDecimal(std::string number) {
  // "1.25" becomes "1.3", and "2.04" becomes "2.0" and then "2". Text without a point is returned
  // untouched, so the zeros of "10" are not stripped below.
  const std::size_t point = number.find('.');
  if (point == std::string::npos) return number;
  if (number.size() > point + 2) {
    const bool roundUp = number[point + 2] >= '5';
    number.resize(point + 2);
    // Carries the rounding leftwards over nines and the point: "999.96" is cut to "999.9", turns
    // into "000.0", gains a leading 1 and ends as "1000".
    for (std::size_t i = number.size(); roundUp && i-- > 0;) {
      if (number[i] == '.') continue;
      if (number[i] != '9') {
        ++number[i];
        break;
      }
      number[i] = '0';
      if (i == 0) number.insert(number.begin(), '1');
    }
  }
  if (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  return number;
}

}  // namespace

void ResourceDataScriptable::OnCreate() {
  prefs_ = &PlayerPrefsManager::Instance(GetWorld());
  SetValue(prefs_->LoadCash(_cashKey));
}

void ResourceDataScriptable::IncreaseValue(float incomeValue) { SetValue(_value + incomeValue); }

void ResourceDataScriptable::DecreaseValue(float incomeValue) { SetValue(_value - incomeValue); }

void ResourceDataScriptable::SetValue(float value) {
  // Listeners read the amount back through Value() or UpdateText, so it has to be set before the
  // event.
  _value = value;
  prefs_->SaveCash(_cashKey, _value);
  ValueChangeEvent.Invoke();
}

void ResourceDataScriptable::UpdateText(TextLabel& text) const {
  // 1250 shows as "1.3K", while amounts below 1000 are shown unrounded. Negative amounts take the
  // other branch, so OneDecimal only sees positive numbers.
  if (_value >= 1000.0f)
    text.SetText(OneDecimal(PlainNumber(_value / 1000.0f)) + "K");
  else
    text.SetText(PlainNumber(_value));
}

}  // namespace airport
