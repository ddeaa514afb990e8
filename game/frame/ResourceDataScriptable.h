#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class PlayerPrefsManager;
class TextLabel;

// The player's cash: one shared data asset that everything earning or spending cash refers to.
// Every change is saved under "Cash_" + _cashKey and then announced.
class ResourceDataScriptable : public Component {
public:
  static constexpr const char* kTypeName = "ResourceDataScriptable";
  static void Describe(TypeBuilder<ResourceDataScriptable>& t);

  // Designer-set. Game code reads the cash through Value() and changes it through the
  // operations below, which save it.
  float _value = 0.0f;
  std::string _cashKey;

  // After every change, the load included.
  Event<> ValueChangeEvent;

  // At asset load: the stored cash (50 on a first run) replaces the designed value and is written
  // back at once, so the key exists from the first run on.
  void OnCreate() override;

  float Value() const { return _value; }
  void IncreaseValue(float incomeValue);
  // No lower bound: whoever spends checks first that the cash is there.
  void DecreaseValue(float incomeValue);

  // The short form for the display: 50, 999.5, 1K, 1.5K, 1000K.
  void UpdateText(TextLabel& text) const;

private:
  void SetValue(float value);

  PlayerPrefsManager* prefs_ = nullptr;
};

}  // namespace airport
