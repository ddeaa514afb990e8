/*
 * Stores a label's text, colour and font size and describes them as fields, with SetText also
 * offered as an operation. Code can replace the text and colour, but the font size has only a
 * getter. The data check covers the font size alone.
 */
#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"

namespace airport {

// A piece of interface text.
class TextLabel : public Component {
public:
  static constexpr const char* kTypeName = "TextLabel";
  static void Describe(TypeBuilder<TextLabel>& t) {
    t.Field<&TextLabel::text_>("text");
    t.Field<&TextLabel::colour_>("colour");
    t.Field<&TextLabel::fontSize_>("fontSize");
    t.Operation<&TextLabel::SetText>("SetText");
    t.Check(&TextLabel::CheckData);
  }

  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }
  void SetColour(const Color& colour) { colour_ = colour; }
  const Color& Colour() const { return colour_; }
  float FontSize() const { return fontSize_; }

private:
  static std::string CheckData(const TextLabel& label) {
    // Zero, negative sizes and NaN all fail this comparison and give the message.
    return label.fontSize_ > 0.0f ? "" : "fontSize: must be above 0";
  }

  std::string text_;
  Color colour_{1.0f};
  float fontSize_ = 32.0f;  // interface pixels
};

}  // namespace airport
