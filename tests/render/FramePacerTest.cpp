#include <gtest/gtest.h>

#include <vector>

#include "platform/render/FramePacer.h"

namespace airport::render {
namespace {

// Plays frames of the given lengths (seconds of work each) through a pacer at 50 a second and
// returns when each frame started.
std::vector<double> FrameStarts(const std::vector<double>& work) {
  FramePacer pacer(50.0);
  std::vector<double> starts;
  double now = 3.0;  // the clock need not start at 0
  for (const double length : work) {
    now += pacer.DelayBeforeFrame(now);
    starts.push_back(now);
    now += length;
  }
  return starts;
}

TEST(FramePacer, HoldsQuickFramesToTheRateAndNeverRushesAfterASlowOne) {
  struct Case {
    const char* what;
    std::vector<double> work;
    std::vector<double> starts;
  } cases[] = {
      {"quick frames start a period apart", {0.005, 0.005, 0.005}, {3.0, 3.02, 3.04}},
      {"frames that fill the period are not held", {0.02, 0.02, 0.02}, {3.0, 3.02, 3.04}},
      {"a slow frame delays the next, which then keeps the rate from there",
       {0.005, 0.05, 0.005, 0.005},
       {3.0, 3.02, 3.07, 3.09}},
      {"a frame just over the period is not made up for", {0.025, 0.025, 0.005}, {3.0, 3.025, 3.05}},
  };
  for (const Case& c : cases) {
    const std::vector<double> starts = FrameStarts(c.work);
    ASSERT_EQ(starts.size(), c.starts.size()) << c.what;
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], c.starts[i], 1e-9) << c.what << ", frame " << i;
  }
  EXPECT_NEAR(FramePacer(60.0).Period(), 1.0 / 60.0, 1e-12);
}

}  // namespace
}  // namespace airport::render
