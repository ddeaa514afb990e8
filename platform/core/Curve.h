#pragma once

#include <vector>

namespace airport {

// A designer-set curve: keyframes with in and out tangents, evaluated as cubic Hermite between
// neighbouring keys and held at the first and last key's value outside them.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class Curve {
public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);

  float Evaluate(float time) const;
  const std::vector<CurveKey>& Keys() const { return keys_; }

  // The straight line from (0, 0) to (1, 1).
  static Curve Linear();

private:
  std::vector<CurveKey> keys_;  // sorted by time
};

}  // namespace airport
