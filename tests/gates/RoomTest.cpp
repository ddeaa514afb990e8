// A room's own workings: where thrown cash lands, what the landing makes dirty, where its cash
// area stands, and its cleaning sign.
#include "game/gates/RoomEffectManager.h"
#include "tests/gates/GateFixture.h"

namespace airport::testing {
namespace {

TEST_F(GateTest, ThrownCashLandsInTheCashAreaWithAJitterWiderInZAndLeaningToPlusX) {
  struct Case {
    glm::vec3 position, offset;
    float areaSize;
    glm::vec3 low, high;  // the bounds of every landing point
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 2.0f, {-1.2f, 0, -2.1f}, {1.3f, 0, 2.1f}},
      {{10, 1, -4}, {2, 0, 3}, 4.0f, {9.8f, 1, -4.1f}, {14.3f, 1, 2.1f}},
      {{0, 0, 0}, {0, 0, 0}, 0.0f, {-0.2f, 0, -1.1f}, {0.3f, 0, 1.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.areaSize);
    Room& room = MakeRoom("G", 1, 1, c.position);
    room._areaSize = c.areaSize;
    room._offset = c.offset;
    // Four draws in a fixed order: rx, rz, then the jitter's x and z.
    Random replay = world.GetRandom();
    const float h = c.areaSize / 2.0f;
    const float rx = replay.Range(-h, h), rz = replay.Range(-h, h);
    const float jx = replay.Range(-0.2f, 0.3f), jz = replay.Range(-1.1f, 1.1f);
    const glm::vec3 centre = c.position + c.offset;
    const glm::vec3 first = room.GetRoomRandomPosition();
    EXPECT_FLOAT_EQ(first.x, centre.x + rx + jx);
    EXPECT_FLOAT_EQ(first.z, centre.z + rz + jz);

    glm::vec3 low = first, high = first;
    for (int i = 0; i < 20000; ++i) {
      const glm::vec3 p = room.GetRoomRandomPosition();
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    constexpr float kSlack = 1e-4f;
    EXPECT_GE(low.x, c.low.x - kSlack);
    EXPECT_LE(high.x, c.high.x + kSlack);
    EXPECT_GE(low.z, c.low.z - kSlack);
    EXPECT_LE(high.z, c.high.z + kSlack);
    EXPECT_EQ(low.y, c.low.y);
    EXPECT_EQ(high.y, c.high.y);
    // The whole range is used, the lean to +x included.
    EXPECT_GT(high.x - centre.x, centre.x - low.x);
    EXPECT_NEAR(high.z - low.z, c.high.z - c.low.z, 0.3f);
  }
}

TEST_F(GateTest, TheLandingDirtiesTheSpotsOfTheCurrentSkinOnly) {
  Room& room = MakeRoom("G1", 1, 2);
  SkinManager& first = *room.CurrentSkin();
  SkinManager& upgraded = Skin(room, "B", 1);
  world.Spawn(upgraded.GetNode());
  room.SetCurrentSkin(upgraded);
  EXPECT_TRUE(room.IsClean());

  room.DirtyRoomEvent.Invoke();
  EXPECT_TRUE(upgraded.CleanableList[0]->IsDirty);
  for (const Cleanable* spot : first.CleanableList) EXPECT_FALSE(spot->IsDirty);
  EXPECT_FALSE(room.IsClean());
  room.SetCurrentSkin(first);
  EXPECT_TRUE(room.IsClean());  // clean is the current skin's word
}

TEST_F(GateTest, TheCashAreaIsPlacedAtTheFirstFrame) {
  Room& room = MakeRoom("G1", 1, 1, {10, 0, 5});
  room._offset = {1, 0, 2};
  EXPECT_EQ(room.cashAreaTf->Position(), glm::vec3(10, 0, 5));
  Frames(1);
  EXPECT_EQ(room.cashAreaTf->Position(), glm::vec3(11, 0, 7));
}

TEST_F(GateTest, TheCleaningSignShowsFromTheLandingUntilTheRoomIsClean) {
  Room& room = MakeRoom("G1", 1);
  Node& node = world.CreateNode("Sign holder");
  auto& effects = node.AddComponent<RoomEffectManager>();
  effects.m_Room = &room;
  effects.RoomCleanSign = &world.CreateNode("Sign", &node);
  effects.RoomCleanSign->SetActive(false);
  world.Spawn(node);
  Frames(1);

  room.DirtyRoomEvent.Invoke();
  EXPECT_TRUE(effects.RoomCleanSign->ActiveSelf());
  EXPECT_TRUE(room.CurrentSkin()->CleanableList[0]->IsDirty);  // the room's own handler ran too
  room.CleanRoomEvent.Invoke();
  EXPECT_FALSE(effects.RoomCleanSign->ActiveSelf());
}

}  // namespace
}  // namespace airport::testing
