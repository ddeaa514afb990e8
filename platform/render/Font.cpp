/*
 * Turns a TrueType font into one distance-field atlas and answers text layout questions from it.
 * Load rasterises a fixed range of characters, packs them in rows, then copies them into the atlas
 * once its height is known. Measure walks UTF-8 text through NextCodepoint and Find, so Load must
 * have succeeded before either Find or Measure is used.
 */
#include "platform/render/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace airport::render {
namespace {
constexpr float kBakeSize = 48.0f;  // pixels per font-size unit in the atlas
constexpr int kPadding = 6;         // texels of distance field around each glyph
constexpr unsigned char kOnEdge = 128;
}  // namespace

bool Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the font " + path;
    return false;
  }
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
    error = "the font " + path + " is not a TrueType font";
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // The scale makes ascent minus descent span kBakeSize pixels, so dividing by kBakeSize leaves
  // metrics for a font of size 1.
  ascent_ = static_cast<float>(ascent) * scale / kBakeSize;
  descent_ = static_cast<float>(descent) * scale / kBakeSize;
  lineGap_ = static_cast<float>(gap) * scale / kBakeSize;

  // Shelf packing into a fixed-width atlas that grows downwards.
  atlasWidth_ = 1024;
  struct Placed { int x, y, w, h; unsigned char* sdf; };
  std::vector<Placed> placed;
  glyphs_.assign(kLast - kFirst + 1, Glyph{});
  int penX = 1, penY = 1, shelf = 0;
  // The field drops 128 / 6, about 21.3, per texel, so it reaches 0 just at the padding's outer
  // edge.
  const float pixelDistScale = static_cast<float>(kOnEdge) / static_cast<float>(kPadding);
  for (char32_t cp = kFirst; cp <= kLast; ++cp) {
    Glyph& g = glyphs_[cp - kFirst];
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale / kBakeSize;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), kPadding, kOnEdge, pixelDistScale,
                                               &w, &h, &xoff, &yoff);
    if (!sdf) continue;  // blank (a space)
    // With penX at 1000, a glyph 30 wide would need 1031 texels, so it starts a new row below the
    // tallest glyph of this one.
    if (penX + w + 1 > atlasWidth_) {
      penX = 1;
      penY += shelf + 1;
      shelf = 0;
    }
    placed.push_back({penX, penY, w, h, sdf});
    g.x0 = static_cast<float>(xoff) / kBakeSize;
    g.x1 = static_cast<float>(xoff + w) / kBakeSize;
    g.y0 = -static_cast<float>(yoff + h) / kBakeSize;  // stb's y grows downwards
    g.y1 = -static_cast<float>(yoff) / kBakeSize;
    // Texel positions for now: the atlas height that v is divided by is not settled until every
    // glyph is placed.
    g.u0 = static_cast<float>(penX);
    g.v0 = static_cast<float>(penY);
    g.u1 = static_cast<float>(penX + w);
    g.v1 = static_cast<float>(penY + h);
    penX += w + 1;
    shelf = std::max(shelf, h);
  }
  // Rounded up to a power of two: 251 rows needed give 256.
  atlasHeight_ = 1;
  while (atlasHeight_ < penY + shelf + 1) atlasHeight_ *= 2;
  atlas_.assign(static_cast<std::size_t>(atlasWidth_) * static_cast<std::size_t>(atlasHeight_), 0);
  for (const Placed& p : placed) {
    for (int y = 0; y < p.h; ++y)
      std::copy_n(p.sdf + y * p.w, p.w, atlas_.begin() + (p.y + y) * atlasWidth_ + p.x);
    stbtt_FreeSDF(p.sdf, nullptr);
  }
  for (Glyph& g : glyphs_) {
    g.u0 /= static_cast<float>(atlasWidth_);
    g.u1 /= static_cast<float>(atlasWidth_);
    g.v0 /= static_cast<float>(atlasHeight_);
    g.v1 /= static_cast<float>(atlasHeight_);
  }
  return true;
}

const Font::Glyph& Font::Find(char32_t codepoint) const {
  if (codepoint < kFirst || codepoint > kLast) codepoint = U'?';
  return glyphs_[codepoint - kFirst];
}

// Needs `i` below the text's size, since the lead byte is read unchecked.
char32_t Font::NextCodepoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0) return U'?';
  // The mask keeps the lead's payload bits. For C3 A9, `more` is 1, the mask 0x1F leaves 3, and 3
  // << 6 | 0x29 gives 0xE9.
  char32_t cp = lead & (0x3F >> more);
  for (; more > 0; --more) {
    // The byte that breaks the sequence is not consumed, so the next call starts on it.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return U'?';
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

float Font::Measure(std::string_view text) const {
  float widest = 0, line = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = NextCodepoint(text, i);
    if (cp == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += Find(cp).advance;
  }
  // The last line has no newline to close it, so it is compared here.
  return std::max(widest, line);
}

// Empty text counts as one line, and a trailing newline adds another.
int Font::LineCount(std::string_view text) const {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace airport::render
