#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace airport::render {

// A font turned into a signed-distance atlas once, so that one texture draws crisp text at any
// size. Metrics are in units of the font size (a size of 1): multiply by the wanted size.
class Font {
public:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas, 0..1
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad around the pen position, y up from the baseline
    float advance = 0;
  };

  // Reads a TrueType file and builds the atlas; false with a message when it cannot.
  bool Load(const std::string& path, std::string& error);

  const Glyph& Find(char32_t codepoint) const;
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // below the baseline, negative
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  // The width of the widest line of `text` (lines split at '\n').
  float Measure(std::string_view text) const;
  int LineCount(std::string_view text) const;

  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  const std::vector<std::uint8_t>& Atlas() const { return atlas_; }

  // Reads one character of UTF-8 from `text` at `i`, moving `i` past it; bad bytes read as '?'.
  static char32_t NextCodepoint(std::string_view text, std::size_t& i);

private:
  static constexpr char32_t kFirst = 32, kLast = 255;
  std::vector<Glyph> glyphs_;  // kFirst..kLast
  std::vector<std::uint8_t> atlas_;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace airport::render
