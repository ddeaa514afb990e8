#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace airport::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Writes what its node hears from the zones: "Zone enter Ball".
struct ZoneLog : Component {
  static constexpr const char* kTypeName = "ZoneLog";
  std::vector<std::string>* lines = nullptr;
  void OnZoneEnter(Node& other) override { lines->push_back(GetNode().Name() + " enter " + other.Name()); }
  void OnZoneExit(Node& other) override { lines->push_back(GetNode().Name() + " exit " + other.Name()); }
};

// A small scene of boxes and balls whose nodes write what they hear into `heard`. Solid ones are
// things that move (a kinematic body each, since zones report bodies only); zones are bare.
class PhysicsTest : public ::testing::Test {
protected:
  // The colliders are added and switched as the tests like, then the node is spawned.
  Node& Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger, bool spawn = true) {
    Node& node = Make(name, position);
    auto& box = node.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    if (!trigger) node.AddComponent<Body>().isKinematic = true;
    if (spawn) world.Spawn(node);
    return node;
  }
  Node& Ball(const std::string& name, glm::vec3 position, float radius, bool trigger = false, bool spawn = true) {
    Node& node = Make(name, position);
    auto& sphere = node.AddComponent<SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    if (!trigger) node.AddComponent<Body>().isKinematic = true;
    if (spawn) world.Spawn(node);
    return node;
  }
  Node& Zone(const std::string& name, glm::vec3 position = {0, 0, 0}, glm::vec3 size = {2, 2, 2}) {
    return Box(name, position, size, true);
  }
  // What was heard during the frames run, then forgotten.
  std::vector<std::string> Run(int frames = 1) {
    heard.clear();
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
    return std::exchange(heard, {});
  }

  // The body of a solid ball or box, set moving at a velocity.
  static Body& Moving(Node& node, glm::vec3 velocity) {
    Body& body = *node.GetComponent<Body>();
    body.isKinematic = false;
    body.velocity = velocity;
    return body;
  }

  World world;
  PhysicsWorld physics{world};
  std::vector<std::string> heard;

private:
  Node& Make(const std::string& name, glm::vec3 position) {
    Node& node = world.CreateNode(name);
    node.SetPosition(position);
    node.AddComponent<ZoneLog>().lines = &heard;
    return node;
  }
};

using Lines = std::vector<std::string>;

}  // namespace airport::testing
