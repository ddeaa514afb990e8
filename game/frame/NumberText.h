#pragma once

#include <string>

namespace airport {

// The shortest decimal text that reads back as `value`, never in exponent form: 50, 999.5, 1.25.
std::string PlainNumber(float value);

}  // namespace airport
