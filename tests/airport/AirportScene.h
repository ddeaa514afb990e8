#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "tests/airport/AirportRun.h"

namespace airport::testing {

// The shipped scene started; its first frames have run. A test that queues passengers of its own
// keeps the scene's spawner from starting.
class AirportScene : public ::testing::Test {
protected:
  explicit AirportScene(bool scenePassengers = true) {
    const std::string problem = airport_.Start();
    EXPECT_EQ(problem, "");
    if (!scenePassengers) At("Airport/Passengers").SetActive(false);
    if (problem.empty()) Run(0.1);
  }

  World& GetWorld() { return airport_.GetWorld(); }
  Node& At(std::string_view path) {
    Node* node = airport_.Find(path);
    EXPECT_NE(node, nullptr) << path;
    return *node;
  }
  template <typename T>
  T& Get(std::string_view path) {
    T* component = At(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path << "#" << T::kTypeName;
    return *component;
  }
  void Run(double seconds) { ASSERT_EQ(airport_.Run(seconds), ""); }
  void Frame() { ASSERT_EQ(airport_.RunFrame(), ""); }
  double Now() { return GetWorld().Time(); }
  void StandOn(std::string_view path) { ASSERT_TRUE(airport_.StandPlayerOn(path)) << path; }
  // The next run on this one's saved progress, its first frames run.
  void Restart() {
    ASSERT_EQ(airport_.Restart(), "");
    Run(0.1);
  }
  const Store& Progress() const { return airport_.Progress(); }

private:
  AirportRun airport_;
};

}  // namespace airport::testing
