#include "platform/anim/Animator.h"

namespace airport {

void Animator::Set(std::string_view name, float value) {
  for (Parameter& p : parameters_)
    if (p.name == name) {
      p.value = value;
      return;
    }
  parameters_.push_back(Parameter{std::string(name), value});
}

float Animator::Get(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return p.value;
  return 0.0f;
}

}  // namespace airport
