#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

// Named parameters that drive a character's look (walking, carrying, speed). A parameter exists
// from the first time it is set; one never set reads as false or 0.
class Animator final : public Component {
public:
  static constexpr const char* kTypeName = "Animator";

  void SetBool(std::string_view name, bool value) { Set(name, value ? 1.0f : 0.0f); }
  bool GetBool(std::string_view name) const { return Get(name) != 0.0f; }
  void SetFloat(std::string_view name, float value) { Set(name, value); }
  float GetFloat(std::string_view name) const { return Get(name); }

private:
  struct Parameter {
    std::string name;
    float value;
  };
  void Set(std::string_view name, float value);
  float Get(std::string_view name) const;

  std::vector<Parameter> parameters_;
};

}  // namespace airport
