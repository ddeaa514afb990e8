/*
 * Describes both image types to the type system and keeps the fill amount in 0..1 in two ways: the
 * setter corrects a value, the data check reports one.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace airport {

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field<&Image::sprite_>("sprite");
  t.Field<&Image::colour_>("colour");
}

void FillImage::Describe(TypeBuilder<FillImage>& t) {
  t.Field<&FillImage::sprite_>("sprite");
  t.Field<&FillImage::colour_>("colour");
  t.Field<&FillImage::fillAmount_>("fillAmount");
  t.Check(&FillImage::CheckData);
}

// NaN is tested first because std::clamp would hand it back unchanged; 1.7 becomes 1.
void FillImage::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

std::string FillImage::CheckData(const FillImage& image) {
  // NaN fails both comparisons, so it is reported too.
  const bool inRange = image.fillAmount_ >= 0.0f && image.fillAmount_ <= 1.0f;
  return inRange ? "" : "fillAmount: must be between 0 and 1";
}

}  // namespace airport
