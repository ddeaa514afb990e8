#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/UIManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"

namespace airport::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// A world with physics and a progress store, and the pieces stacking tests build scenes from.
class StackingTest : public ::testing::Test {
protected:
  StackingTest() { world->SetShared<Store>(&store); }

  // An item template; items made from it carry a sphere collider as loose cash does.
  Node& ItemTemplate(const std::string& kind, float height = 0.1f, float value = 5.0f) {
    Node& t = world->CreateTemplate(kind);
    auto& item = t.AddComponent<Stackable>();
    item.StackableType = kind;
    item.Height = height;
    item.Value = value;
    t.AddComponent<SphereCollider>().radius = 0.1f;
    return t;
  }
  Stackable& Item(const Node& tmpl, glm::vec3 position = {0, 0, 0}) {
    return *world->Instantiate(tmpl, position, glm::quat(1, 0, 0, 0)).GetComponent<Stackable>();
  }
  // A stack on a node of its own, not yet spawned unless asked.
  StackingManager& Stack(const std::string& name, int capacity, bool spawn = true) {
    Node& node = world->CreateNode(name);
    auto& stack = node.AddComponent<StackingManager>();
    stack.stackKey = name;
    stack._capacity = capacity;
    if (spawn) world->Spawn(node);
    return stack;
  }
  // A body that carries a stack and walks where the test puts it.
  StackingManager& Carrier(const std::string& name, int capacity, glm::vec3 position) {
    StackingManager& stack = Stack(name, capacity, false);
    Node& node = stack.GetNode();
    node.SetPosition(position);
    node.AddComponent<Body>().isKinematic = true;
    node.AddComponent<SphereCollider>().radius = 0.4f;
    world->Spawn(node);
    return stack;
  }
  // The cash counter and the display that holds it, as the scene has them.
  ResourceDataScriptable& CashCounter() {
    Node& assets = world->CreateNode("Assets");
    auto& cash = assets.AddComponent<ResourceDataScriptable>();
    cash._cashKey = "Main";
    world->Spawn(assets);
    Node& hud = world->CreateNode("Hud");
    hud.AddComponent<UIManager>().CashResourceData = &cash;
    world->Spawn(hud);
    return cash;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->RunFrame(kFrame);
  }
  // Ends the run and starts another on the same progress store.
  void Restart() {
    physics.reset();
    world = std::make_unique<World>();
    world->SetShared<Store>(&store);
    physics = std::make_unique<PhysicsWorld>(*world);
  }

  Store store;
  std::unique_ptr<World> world = std::make_unique<World>();
  std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
};

}  // namespace airport::testing
