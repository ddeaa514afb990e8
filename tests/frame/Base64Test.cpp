/*
 * Checks Base64Encode and Base64Decode against fixed pairs, against all byte values, and with
 * malformed text that decoding must refuse.
 */
#include "game/frame/Base64.h"

#include <gtest/gtest.h>

namespace airport {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct Vector {
  const char* bytes;
  const char* text;
};

// The test vectors of RFC 4648.
const Vector kVectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                           {"foo", "Zm9v"},  {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                           {"foobar", "Zm9vYmFy"}};

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  for (const Vector& v : kVectors) {
    EXPECT_EQ(Base64Encode(Bytes(v.bytes)), v.text);
    // Decoding returns an optional, so a refusal fails this comparison too.
    EXPECT_EQ(Base64Decode(v.text), Bytes(v.bytes)) << v.text;
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<std::uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
  // The bits split into 62, 63 and 60, which gives `+`, `/` and `8`, the first two being where the
  // URL alphabet differs.
  EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>{0xfb, 0xff}), "+/8=");
}

TEST(Base64, RefusesWhatIsNotPaddedStandardBase64) {
  // Covers missing or misplaced padding, text after padding, the URL alphabet, whitespace and
  // non-ASCII bytes.
  for (const char* text : {"Zg", "Zg=", "Zm9vY", "Z===", "====", "Zg==Zg==", "Zm=v", "Zm9-",
                           "Zm9_", "Zm9v\n", " Zm9v", "Zm\xc3\xa9"}) {
    EXPECT_FALSE(Base64Decode(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace airport
