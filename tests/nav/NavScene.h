/*
 * Builds navigation scenes from nodes that carry a box shape or an agent, spawned into a world
 * that is stepped in fixed frames. The free functions work on any World, and the struct applies
 * them to its own. To walk an agent, add the shapes and agents, run one frame so that the area is
 * built, then set destinations.
 */
#pragma once

// Small scenes for the navigation tests: a world with its navigation, floors, obstacles, agents.
#include <glm/vec3.hpp>

#include <string>

#include "platform/core/DebugLog.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavShapes.h"
#include "platform/nav/Navigation.h"

namespace airport {

constexpr float kFrame = 1.0f / 60.0f;

template <typename Shape>
Node& AddNavBox(World& world, const std::string& name, glm::vec3 position, glm::vec3 size, float yawDegrees = 0.0f) {
  Node& node = world.CreateNode(name);
  node.SetPosition(position);
  node.SetEulerAngles({0.0f, yawDegrees, 0.0f});
  node.AddComponent<Shape>().size = size;
  // Spawned last, so the node enters the world with its place, turn and size already set.
  world.Spawn(node);
  return node;
}

// A floor whose top face lies at y = 0.
inline Node& AddFloor(World& world, glm::vec3 center, float width, float depth) {
  // Lowered by half the 0.2 thickness, so the top lies at center.y: 1.5 gives a middle at 1.4.
  return AddNavBox<NavFloor>(world, "Floor", center - glm::vec3(0.0f, 0.1f, 0.0f), {width, 0.2f, depth});
}

// An obstacle standing on the floor at `foot`.
inline Node& AddObstacle(World& world, glm::vec3 foot, glm::vec3 size, float yawDegrees = 0.0f) {
  // Raised by half its height: a foot at 0 and a height of 2 put the middle at 1.
  return AddNavBox<NavObstacle>(world, "Obstacle", foot + glm::vec3(0.0f, size.y / 2, 0.0f), size, yawDegrees);
}

struct NavScene {
  NavScene() { world.Log().Attach(log); }

  Node& AddFloor(glm::vec3 center, float width, float depth) { return airport::AddFloor(world, center, width, depth); }
  Node& AddObstacle(glm::vec3 foot, glm::vec3 size, float yawDegrees = 0.0f) {
    return airport::AddObstacle(world, foot, size, yawDegrees);
  }
  NavAgent& AddAgent(const std::string& name, glm::vec3 position, float speed = 3.5f) {
    Node& node = world.CreateNode(name);
    node.SetPosition(position);
    NavAgent& agent = node.AddComponent<NavAgent>();
    agent.SetSpeed(speed);
    world.Spawn(node);
    return agent;
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
  }

  // Destroyed in reverse order: the navigation goes before its world, and the attached log
  // outlives both.
  RecordingLogSink log;
  World world;
  Navigation navigation{world};
};

}  // namespace airport
