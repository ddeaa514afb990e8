// A landed gate with real spots: the player cleans them one after another, and the desk gets the
// room again only once the last is clean.
#include "game/gates/Room.h"
#include "game/gates/RoomEffectManager.h"
#include "game/gates/RoomManager.h"
#include "game/upgrades/SkinManager.h"
#include "tests/cleaning/CleaningFixture.h"

namespace airport::testing {
namespace {

TEST_F(CleaningTest, ALandedRoomIsOfferedAgainOnceThePlayerHasCleanedEverySpot) {
  SpotParts seat = Spot("Seat", true, {0, 0, 0});
  SpotParts door = Spot("Door", false, {6, 0, 0});
  Node& gate = world->CreateNode("Gate 1");
  auto& room = gate.AddComponent<Room>();
  room.cashAreaTf = &world->CreateNode("Cash", &gate);
  room.ReachTransform = &world->CreateNode("Reach", &gate);
  Node& skinNode = world->CreateNode("Skin", &gate);
  auto& skin = skinNode.AddComponent<SkinManager>();
  skin.m_Room = &room;
  skin.CleanableList = {seat.spot, door.spot};
  room.SetCurrentSkin(skin);
  auto& sign = gate.AddComponent<RoomEffectManager>();
  sign.m_Room = &room;
  sign.RoomCleanSign = &world->CreateNode("Sign", &gate);
  sign.RoomCleanSign->SetActive(false);
  auto& manager = gate.AddComponent<RoomManager>();
  world->Spawn(gate);
  Node& player = Cleaner("Player", 0.5f);
  Frames(1);

  room.DirtyRoomEvent.Invoke();  // the plane has landed
  EXPECT_TRUE(sign.RoomCleanSign->ActiveSelf());
  EXPECT_TRUE(seat.zone->Enabled());
  EXPECT_TRUE(door.zone->Enabled());
  manager.LeaveRoom(room);
  Room* taken = nullptr;

  player.SetPosition({0, 0, 0});
  Frames(16);  // 0.5 s: the entering frame counts twice
  EXPECT_FALSE(seat.spot->IsDirty);
  EXPECT_FALSE(room.IsClean());
  EXPECT_FALSE(manager.CanGetCleanRoom(taken));

  player.SetPosition({6, 0, 0});
  Frames(16);
  EXPECT_TRUE(room.IsClean());
  EXPECT_TRUE(manager.CanGetCleanRoom(taken));
  EXPECT_EQ(taken, &room);
  room.CleanRoomEvent.Invoke();  // what the waiting plane does once it sees the room clean
  EXPECT_FALSE(sign.RoomCleanSign->ActiveSelf());
}

}  // namespace
}  // namespace airport::testing
