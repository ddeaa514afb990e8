#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/frame/XPResourceData.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace airport::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// A world on a progress store that outlives it, with the star counter as the scene has it: a data
// asset on a node of its own, loaded when spawned.
class StarsTest : public ::testing::Test {
protected:
  StarsTest() { world->SetShared<Store>(&store); }

  XPResourceData& Counter() {
    Node& assets = world->CreateNode("Assets");
    auto& counter = assets.AddComponent<XPResourceData>();
    counter._valueKeyStr = "Main";
    world->Spawn(assets);
    return counter;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->RunFrame(kFrame);
  }
  // Ends the run and starts another on the same progress store.
  void Restart() {
    world = std::make_unique<World>();
    world->SetShared<Store>(&store);
  }

  Store store;
  std::unique_ptr<World> world = std::make_unique<World>();
};

}  // namespace airport::testing
