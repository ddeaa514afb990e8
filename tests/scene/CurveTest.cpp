#include <gtest/gtest.h>

#include "platform/core/Curve.h"

namespace airport {
namespace {

struct Sample {
  float time;
  float expected;
};

struct CurveCase {
  const char* name;
  std::vector<CurveKey> keys;  // time, value, in tangent, out tangent
  std::vector<Sample> samples;
};

// Values worked out by hand from the cubic Hermite basis:
//   h00 = 2u^3 - 3u^2 + 1, h10 = u^3 - 2u^2 + u, h01 = -2u^3 + 3u^2, h11 = u^3 - u^2,
//   value = h00 a + h10 span a.out + h01 b + h11 span b.in,  u = (t - a.time) / span.
TEST(Curve, EvaluatesCubicHermiteBetweenKeysAndHoldsOutside) {
  const CurveCase cases[] = {
      {"empty", {}, {{-1, 0}, {0, 0}, {3, 0}}},
      {"one key holds its value", {{2, 7, 5, 5}}, {{0, 7}, {2, 7}, {9, 7}}},
      {"flat tangents ease in and out",
       {{0, 0, 0, 0}, {1, 1, 0, 0}},
       {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
      {"unit tangents are a straight line", {{0, 0, 1, 1}, {1, 1, 1, 1}}, {{0.3f, 0.3f}, {0.9f, 0.9f}}},
      {"out tangent over a span of 2",
       {{0, 0, 0, 2}, {2, 1, 0, 0}},
       {{0.5f, 0.71875f}, {1.0f, 1.0f}, {2.0f, 1.0f}}},
      {"in tangent of the later key", {{0, 0, 0, 0}, {1, 1, 3, 0}}, {{0.5f, 0.125f}}},
      {"clamped before the first and after the last key",
       {{1, 2, 4, 4}, {3, 5, 4, 4}},
       {{-10, 2}, {0.999f, 2}, {3.001f, 5}, {100, 5}}},
      {"keys given out of order are sorted",
       {{1, 1, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}},
       {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 0.5f}}},
      {"two keys at one time make a step",
       {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}},
       {{0.999f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}}},
  };
  for (const CurveCase& c : cases) {
    const Curve curve(c.keys);
    for (const Sample& s : c.samples)
      EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f) << c.name << " at " << s.time;
  }
}

TEST(Curve, LinearRunsFromZeroToOne) {
  const Curve linear = Curve::Linear();
  EXPECT_FLOAT_EQ(linear.Evaluate(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.4f), 0.4f);
  EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(2.0f), 1.0f);
}

}  // namespace
}  // namespace airport
