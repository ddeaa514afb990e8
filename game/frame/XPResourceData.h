#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class PlayerPrefsManager;

// The player's stars: one shared data asset. Every change is announced and then saved under
// "XPResource_" + _valueKeyStr (the reverse order of the cash counter).
class XPResourceData : public Component {
public:
  static constexpr const char* kTypeName = "XPResourceData";
  static void Describe(TypeBuilder<XPResourceData>& t) {
    t.Field<&XPResourceData::_value>("_value");
    t.Field<&XPResourceData::_valueKeyStr>("_valueKeyStr");
    t.Operation<&XPResourceData::SetValue>("SetValue");
    t.Operation<&XPResourceData::AddValue>("AddValue");
  }

  // Designer-set; game code goes through Value, SetValue and AddValue.
  std::int32_t _value = 0;
  std::string _valueKeyStr;

  // After every change of the total, the load included.
  Event<> ValueChangeEvent;
  // After AddValue, with the amount added.
  Event<std::int32_t> AddValueEvent;

  // At asset load: the stored total (0 on a first run) replaces the designed value and is written
  // back at once.
  void OnCreate() override;

  std::int32_t Value() const { return _value; }
  void SetValue(std::int32_t value);
  void AddValue(std::int32_t incomeValue);

private:
  PlayerPrefsManager* prefs_ = nullptr;
};

}  // namespace airport
