// A spot kept hidden until its gate room has gone dirty and been cleaned once: hidden from the
// first frame, shown with its open clip a second after the clean, and left alone once its flag is
// stored.
#include "game/cleaning/Cleanable.h"
#include "game/gates/Room.h"
#include "game/unlocking/CleanableUnlocker.h"
#include "game/upgrades/SkinManager.h"
#include "tests/unlocking/UnlockingFixture.h"

namespace airport::testing {
namespace {

class CleanableUnlockerTest : public UnlockingTest {
protected:
  // A clean gate room whose skin has one spot, the cash spot and the gate that hides it.
  void Build() {
    Populate(0.0f);
    Node& roomNode = world->CreateNode("Gate");
    room = &roomNode.AddComponent<Room>();
    room->cashAreaTf = &world->CreateNode("CashArea", &roomNode);
    room->ReachTransform = &world->CreateNode("Reach", &roomNode);
    auto& skin = world->CreateNode("Skin", &roomNode).AddComponent<SkinManager>();
    skin.m_Room = room;
    seats = &world->CreateNode("Seats", &skin.GetNode()).AddComponent<Cleanable>();
    skin.CleanableList = {seats};
    room->SetCurrentSkin(skin);
    world->Spawn(roomNode);
    parts = Spot("Cashier", 250.0f);
    auto& gate = world->CreateNode("CashierGate").AddComponent<CleanableUnlocker>();
    gate.room = room;
    gate.unlocker = parts.spot;
    gate.unlockerAnimationManager = parts.look;
    world->Spawn(gate.GetNode());
  }

  Room* room = nullptr;
  Cleanable* seats = nullptr;
  SpotParts parts;
};

TEST_F(CleanableUnlockerTest, TheSpotShowsASecondAfterItsRoomHasBeenDirtiedAndCleaned_ThenStaysShown) {
  Build();
  Frames(1);
  EXPECT_FALSE(parts.spot->GetNode().ActiveSelf()) << "hidden while the room is clean at the start";
  Seconds(2.0f);
  seats->CleanableDirtEvent.Invoke();
  Seconds(2.0f);
  EXPECT_FALSE(parts.spot->GetNode().ActiveSelf());
  seats->CleanableCleanEvent.Invoke();
  Seconds(0.9f);
  EXPECT_FALSE(parts.spot->GetNode().ActiveSelf());
  EXPECT_FALSE(store.HasKey("CleanableUnlocker_CashierGate"));
  Seconds(0.2f);
  EXPECT_TRUE(parts.spot->GetNode().ActiveSelf());
  EXPECT_TRUE(parts.clips->IsPlaying("OpenUnlocker_anim"));
  EXPECT_EQ(store.GetInt("CleanableUnlocker_CashierGate", -1), 1);

  Restart();
  Build();
  Frames(1);
  EXPECT_TRUE(parts.spot->GetNode().ActiveSelf()) << "the flag keeps the gate from hiding it again";
  EXPECT_FALSE(parts.clips->IsPlaying("OpenUnlocker_anim"));
}

}  // namespace
}  // namespace airport::testing
