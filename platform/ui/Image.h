#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"

namespace airport {

// A picture on the interface: a sprite by name, tinted by a colour.
class Image : public Component {
public:
  static constexpr const char* kTypeName = "Image";
  static void Describe(TypeBuilder<Image>& t);

  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  const std::string& Sprite() const { return sprite_; }
  void SetColour(const Color& colour) { colour_ = colour; }
  const Color& Colour() const { return colour_; }

protected:
  std::string sprite_;
  Color colour_{1.0f};
};

// An image drawn only in part, for progress bars and timers: the fill amount runs from 0 (nothing
// shown) to 1 (all of it).
class FillImage final : public Image {
public:
  static constexpr const char* kTypeName = "FillImage";
  static void Describe(TypeBuilder<FillImage>& t);

  // Values outside 0..1 are taken as the nearer end; a value that is not a number as 0.
  void SetFillAmount(float amount);
  float FillAmount() const { return fillAmount_; }

private:
  static std::string CheckData(const FillImage& image);
  float fillAmount_ = 1.0f;
};

}  // namespace airport
