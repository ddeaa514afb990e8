#pragma once

#include <string>
#include <utility>

namespace airport {

// A piece of interface text.
class TextLabel {
public:
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }

private:
  std::string text_;
};

}  // namespace airport
