#pragma once

// A desk with a queue of eight places, one gate with its plane and two exits (fixtures/gate.json),
// with the designed passengers and their spawner (scenes/fragments/passengers.json) joined in as
// the lead joins them into the airport: the fragment's node under Airport, its templates beside
// the scene's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/RegisterGameTypes.h"
#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/HumanMover.h"
#include "game/agents/QueuePoint.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/Room.h"
#include "game/passengers/Customer.h"
#include "game/passengers/CustomerSpawnerManager.h"
#include "game/passengers/CustomerStates.h"
#include "game/passengers/DeskManager.h"
#include "game/stacking/DeskCashAreaManager.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Shape.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/ui/UiTypes.h"

namespace airport::testing {

// A power of two, so that sums of frame times are exact and a timer lands on its frame.
inline constexpr float kFrame = 1.0f / 64.0f;
inline constexpr int kFramesPerSecond = 64;

// The same place on the floor (agents stand on it, whatever the marker's height).
inline bool Near(const glm::vec3& a, const glm::vec3& b) {
  return std::abs(a.x - b.x) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

inline nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

struct PassengerWorld {
  explicit PassengerWorld(std::uint32_t seed = 1) : world(WorldSettings{kFrame, 16, seed}) {
    world.SetShared<Store>(&store);
    world.Log().Attach(log);
    RegisterAnimTypes(registry);
    RegisterFxTypes(registry);
    RegisterNavTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
    RegisterGameTypes(registry);
  }

  // The scene and the fragment joined, after `edit` has had its say; the loader's refusal, or "".
  std::string Load(const std::function<void(nlohmann::json&)>& edit = {}) {
    nlohmann::json scene = ReadJson(AIRPORT_PASSENGER_FIXTURES "/gate.json");
    const nlohmann::json fragment = ReadJson(AIRPORT_SCENES "/fragments/passengers.json");
    for (const auto& node : fragment["nodes"]) scene["nodes"][0]["children"].push_back(node);
    for (const auto& tmpl : fragment["templates"]) scene["templates"].push_back(tmpl);
    if (edit) edit(scene);
    const SceneLoadResult loaded = LoadScene(world, registry, scene.dump(), "gate.json");
    if (!loaded.error.empty()) return loaded.error;
    SpawnScene(world, loaded.scene);
    desk = world.FindByPath("Airport/Desk")->GetComponent<DeskManager>();
    queue = desk->waitingQueue;
    pile = desk->deskCashArea->m_StackingManager;
    spawner = world.FindByPath("Airport/Passengers")->GetComponent<CustomerSpawnerManager>();
    room = world.FindByPath("Airport/Gate1")->GetComponent<Room>();
    plane = room->m_Plane;
    return "";
  }
  void LoadOrFail(const std::function<void(nlohmann::json&)>& edit = {}) { ASSERT_EQ(Load(edit), ""); }

  // --- editing the joined scene ---
  static nlohmann::json& Child(nlohmann::json& node, const std::string& name) {
    for (auto& child : node["children"])
      if (child["name"] == name) return child;
    throw std::runtime_error("no child " + name);
  }
  static nlohmann::json& Airport(nlohmann::json& scene) { return scene["nodes"][0]; }
  static nlohmann::json& Fields(nlohmann::json& node, const std::string& type) {
    for (auto& component : node["components"])
      if (component["type"] == type) return component["fields"];
    throw std::runtime_error("no component " + type);
  }
  static nlohmann::json& Template(nlohmann::json& scene, const std::string& name) {
    for (auto& tmpl : scene["templates"])
      if (tmpl["name"] == name) return tmpl;
    throw std::runtime_error("no template " + name);
  }
  // Every passenger template's record.
  static void EachPassenger(nlohmann::json& scene, const std::function<void(nlohmann::json&)>& change) {
    for (auto& tmpl : scene["templates"])
      if (tmpl.value("tag", "") == "Passenger") change(Fields(tmpl, "Customer"));
  }
  // Place i of a long line, from the desk: away from it in rows of twenty, side by side.
  static glm::vec3 PlaceOnTheLine(int i) {
    return {1.5f * static_cast<float>(i / 20), 0.0f, -1.3f - 0.8f * static_cast<float>(i % 20)};
  }
  // The desk's queue holds `places` places, in a line away from the desk.
  static void QueuePlaces(nlohmann::json& scene, int places) {
    nlohmann::json& line = Child(Child(Airport(scene), "Desk"), "Queue");
    line["children"] = nlohmann::json::array();
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < places; ++i) {
      const std::string name = "Place" + std::to_string(i);
      const glm::vec3 at = PlaceOnTheLine(i);
      line["children"].push_back(
          {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", {{{"type", "QueuePoint"}}}}});
      list.push_back("Airport/Desk/Queue/" + name + "#QueuePoint");
    }
    Fields(line, "CustomerWaitingQueue")["QueuePointList"] = list;
  }

  // The queue holds `count` places and the spawner puts a passenger on each at the start.
  static void StartOnPlaces(nlohmann::json& scene, int count) {
    QueuePlaces(scene, count);
    nlohmann::json& passengers = Child(Airport(scene), "Passengers");
    const nlohmann::json spawn = Child(passengers, "Spawn");
    passengers["children"] = nlohmann::json::array({spawn});
    nlohmann::json markers = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
      const std::string name = "Start" + std::to_string(i);
      const glm::vec3 at = PlaceOnTheLine(i) + glm::vec3(0, 0, 8);  // the desk's position
      passengers["children"].push_back({{"name", name}, {"position", {at.x, at.y, at.z}}});
      markers.push_back("Airport/Passengers/" + name);
    }
    Fields(passengers, "CustomerSpawnerManager")["CustomerStartSPList"] = markers;
  }

  // --- running ---
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(kFrame);
  }
  // Runs until `done` holds, `maxSeconds` of game time at most; whether it came to hold.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * kFramesPerSecond); ++i) {
      if (done()) return true;
      world.RunFrame(kFrame);
    }
    return done();
  }
  std::uint64_t Now() const { return world.FrameCount(); }
  // The desk line is full and everyone in it stands at its place.
  bool LineStands() const {
    const std::vector<Customer*> all = Passengers();
    return queue->lastIndex == queue->QueuePointCount() &&
           std::all_of(all.begin(), all.end(), [](const Customer* c) { return c->humanMover->IsReached; });
  }
  // A hired cashier would work the desk like this: for good, at its own pace.
  void StaffTheDesk(float seconds) {
    desk->HasCashierAI = true;
    desk->duration = seconds;
  }

  // --- what the scene shows ---
  // Every live passenger, wherever it stands in the tree.
  std::vector<Customer*> Passengers() const {
    std::vector<Customer*> all;
    for (Node* root : world.Roots())
      if (!root->IsDestroyed()) root->GetComponentsInChildren(all, true);
    return all;
  }
  // Cash items lying in no pile: those thrown at the gate.
  std::vector<Stackable*> LooseCash() const {
    std::vector<Stackable*> items;
    for (Node* root : world.Roots())
      if (Stackable* item = root->GetComponent<Stackable>(); item && !root->IsDestroyed()) items.push_back(item);
    return items;
  }
  // A passenger of the first template that joins the scene now, as the spawner would make it.
  Customer& MakePassenger(const glm::vec3& at) {
    const Node& tmpl = *world.FindTemplate("PassengerBlue");
    Node& node = world.Instantiate(tmpl, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), spawner->customerParent);
    Customer& customer = *node.GetComponent<Customer>();
    customer.SetInitialData(*desk);
    return customer;
  }

  // Passengers checked in for the gate, standing at its boarding point with their flight state
  // started there; their check-in state never runs.
  std::vector<Customer*> AtTheGate(int count) {
    std::vector<Customer*> made;
    for (int i = 0; i < count; ++i) {
      Customer& passenger = MakePassenger(room->ReachTransform->Position());
      passenger.GetNode().GetComponent<CustomerStateManager>()->SetEnabled(false);
      passenger.SetCustomerRoom(*room);
      passenger.HasCheckedInCheckin = true;
      room->AddCustomer();
      auto& flight = *passenger.GetNode().GetComponent<CustomerState_OnPlane>();
      flight.StartRoutine(flight.StateLoop());
      made.push_back(&passenger);
    }
    return made;
  }
  static CustomerState_Checking& CheckIn(Customer& passenger) {
    return *passenger.GetNode().GetComponent<CustomerState_Checking>();
  }

  Store store;
  World world;
  PhysicsWorld physics{world};
  Navigation navigation{world};
  ComponentRegistry registry;
  RecordingLogSink log;
  DeskManager* desk = nullptr;
  CustomerWaitingQueue* queue = nullptr;
  StackingManager* pile = nullptr;
  CustomerSpawnerManager* spawner = nullptr;
  Room* room = nullptr;
  Plane* plane = nullptr;
};

class PassengerScene : public ::testing::Test, public PassengerWorld {};

}  // namespace airport::testing
