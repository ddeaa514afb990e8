// Opening a gate room from its spot: the design event, the free-room list, the clip and the flag
// that puts the room back in the list at the creation of every later run.
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/unlocking/RoomUnlockAction.h"
#include "tests/unlocking/UnlockingFixture.h"

namespace airport::testing {
namespace {

class RoomUnlockTest : public UnlockingTest {
protected:
  // Gate room 3 (key "Gate3"), the room manager with `listed` in its free list, and the action.
  RoomUnlockAction& Build(bool listRoomFirst = false) {
    Node& node = world->CreateNode("Gate3");
    room = &node.AddComponent<Room>();
    room->RoomNumber = 3;
    room->RoomKey = "Gate3";
    room->cashAreaTf = &world->CreateNode("CashArea", &node);
    room->ReachTransform = &world->CreateNode("Reach", &node);
    clips = &node.AddComponent<ClipPlayer>();
    clips->clips = {Clip("OpenUnlockRoom_anim", 1.0f)};
    Node& desk = world->CreateNode("Desk");
    rooms = &desk.AddComponent<RoomManager>();
    if (listRoomFirst) rooms->FreeRoomList = {room};
    auto& action = node.AddComponent<RoomUnlockAction>();
    action.m_Room = room;
    action._animation = clips;
    action.m_RoomManager = rooms;
    world->Spawn(desk);
    world->Spawn(node);
    return action;
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> names;
    for (const auto& e : analytics.events) names.push_back(e.name);
    return names;
  }

  Room* room = nullptr;
  ClipPlayer* clips = nullptr;
  RoomManager* rooms = nullptr;
};

TEST_F(RoomUnlockTest, OpeningSendsTheEventListsTheRoomPlaysItsClipAndSavesTheFlag) {
  RoomUnlockAction& action = Build();
  EXPECT_TRUE(rooms->FreeRoomList.empty()) << "a locked room is in no list";
  action.UnlockerOpenAction();
  EXPECT_EQ(Sent(), std::vector<std::string>{"Progression:room3_unlock"});
  EXPECT_EQ(rooms->FreeRoomList, std::vector<Room*>{room});
  EXPECT_TRUE(clips->IsPlaying("OpenUnlockRoom_anim"));
  EXPECT_EQ(store.GetInt("UnlockerRoom_Gate3", -1), 1);

  analytics.events.clear();
  Restart();
  Build();
  EXPECT_EQ(rooms->FreeRoomList, std::vector<Room*>{room}) << "listed at creation, before the first frame";
  EXPECT_EQ(Sent(), std::vector<std::string>{}) << "the creation step sends nothing";
  EXPECT_FALSE(clips->IsPlaying("OpenUnlockRoom_anim"));
}

TEST_F(RoomUnlockTest, ClosingDoesNothing) {
  RoomUnlockAction& action = Build();
  action.UnlockerCloseAction();
  EXPECT_TRUE(rooms->FreeRoomList.empty());
  EXPECT_FALSE(store.HasKey("UnlockerRoom_Gate3"));
}

}  // namespace
}  // namespace airport::testing
