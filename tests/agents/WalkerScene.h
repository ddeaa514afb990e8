#pragma once

// A floor to walk on, a progress store that outlives the world (for restarts) and walkers.
#include <glm/vec3.hpp>

#include <memory>
#include <string>

#include "game/agents/HumanMover.h"
#include "platform/nav/NavAgent.h"
#include "platform/store/Store.h"
#include "tests/nav/NavScene.h"

namespace airport {

struct WalkerScene {
  explicit WalkerScene(Store& store) {
    world.SetShared<Store>(&store);
    AddFloor(world, {0, 0, 0}, 30, 30);
  }
  // A walker whose agent is designed to walk at `designedSpeed`.
  HumanMover& AddWalker(glm::vec3 at, float designedSpeed = 3.0f, const std::string& key = "Porter") {
    Node& node = world.CreateNode("Walker");
    node.SetPosition(at);
    NavAgent& agent = node.AddComponent<NavAgent>();
    agent.SetSpeed(designedSpeed);
    HumanMover& mover = node.AddComponent<HumanMover>();
    mover._agentKey = key;
    mover.agent = &agent;
    world.Spawn(node);
    return mover;
  }
  Node& AddMarker(glm::vec3 at, float yawDegrees = 0.0f) {
    Node& node = world.CreateNode("Marker");
    node.SetPosition(at);
    node.SetEulerAngles({0.0f, yawDegrees, 0.0f});
    world.Spawn(node);
    return node;
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
  }
  // Frames until the walker reports it has reached its destination; -1 if not within `maxFrames`.
  int FramesUntilReached(const HumanMover& walker, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      world.RunFrame(kFrame);
      if (walker.IsReached) return frame;
    }
    return -1;
  }

  World world;
  Navigation navigation{world};
};

}  // namespace airport
