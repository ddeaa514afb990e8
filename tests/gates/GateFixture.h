#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cleaning/Cleanable.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace airport::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Gate rooms with skins of bare spots (a Cleanable each, which is all the room's cleanliness
// reads), and a room manager to hold them.
class GateTest : public ::testing::Test {
protected:
  GateTest() { world.SetShared<Store>(&store); }

  // A skin of `spots` spots under the room's node, not yet spawned.
  SkinManager& Skin(Room& room, const std::string& key, int spots) {
    Node& node = world.CreateNode("Skin " + key, &room.GetNode());
    auto& skin = node.AddComponent<SkinManager>();
    skin.m_Room = &room;
    skin.SkinKey = key;
    skin.openAnim = &node.AddComponent<ClipPlayer>();
    for (int i = 0; i < spots; ++i) {
      Node& spot = world.CreateNode("Spot " + std::to_string(i), &node);
      skin.CleanableList.push_back(&spot.AddComponent<Cleanable>());
    }
    return skin;
  }

  // A spawned room whose current skin has `spots` spots.
  Room& MakeRoom(const std::string& name, int number, int spots = 1, glm::vec3 position = {0, 0, 0}) {
    Node& node = world.CreateNode(name);
    node.SetPosition(position);
    auto& room = node.AddComponent<Room>();
    room.RoomNumber = number;
    room.RoomKey = name;
    room.cashAreaTf = &world.CreateNode("Cash area", &node);
    room.ReachTransform = &world.CreateNode("Reach", &node);
    room.SetCurrentSkin(Skin(room, "A", spots));
    world.Spawn(node);
    return room;
  }

  RoomManager& Manager(std::vector<Room*> freeRooms) {
    Node& node = world.CreateNode("Rooms");
    auto& manager = node.AddComponent<RoomManager>();
    manager.FreeRoomList = std::move(freeRooms);
    world.Spawn(node);
    return manager;
  }

  static void MakeClean(Room& room) {
    for (Cleanable* spot : room.CurrentSkin()->CleanableList) spot->CleanableCleanEvent.Invoke();
  }
  static std::vector<std::string> NamesOf(const std::vector<Room*>& rooms) {
    std::vector<std::string> names;
    for (const Room* room : rooms) names.push_back(room->GetNode().Name());
    return names;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(kFrame);
  }

  Store store;
  World world;
};

using Names = std::vector<std::string>;

}  // namespace airport::testing
