// The cash collector: the upward flight from where the item lay, the collect flight, the credit.
#include "game/stacking/StackingLayout_3DGrid.h"
#include "game/stacking/StackingLayout_Cash.h"
#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

// Runs cash items through StackingLayout_Cash and watches two results, where the item's node is
// and what the counter reads. The fixture puts the stack, the layout and the wallet point on one
// player node, with the counter held by a UIManager. An item gets in either through AddStackable
// on the stack or through a direct call of StartStackableUpAnimation, and both ways end in the
// same credit. Straight-line curves and a single duration make the frame counts exact.
class CashLayoutTest : public StackingTest {
protected:
  CashLayoutTest() {
    Node& player = world->CreateNode("Player");
    collected = &player.AddComponent<StackingManager>();
    collected->_capacity = 1000;
    point = &world->CreateNode("Wallet", &player);
    point->SetLocalPosition({0, 1.5f, 0});
    layout = &player.AddComponent<StackingLayout_Cash>();
    layout->animationCurveUp = Curve::Linear();
    layout->animationCurveCollect = Curve::Linear();
    layout->animationScale = Curve::Linear();
    layout->m_StackingManager = collected;
    layout->stackTf = point;
    // With one entry the upward flight takes 0.5 s in every test, or 30 frames; the frame counts
    // below depend on it.
    layout->RandomFloatList = {0.5f};
    world->Spawn(player);
    Frames(1);
  }

  // Member initializers run before the constructor body, so the counter and its UIManager are
  // spawned before the player.
  ResourceDataScriptable& cash = CashCounter();  // 50 on a first run
  StackingManager* collected = nullptr;
  Node* point = nullptr;
  StackingLayout_Cash* layout = nullptr;
  Node& note = ItemTemplate("Cash", 0.05f, 5.0f);
};

TEST_F(CashLayoutTest, TheCounterGrowsByTheValueWhenTheCollectFlightEnds) {
  Stackable& item = Item(note, {2, 0, 0});
  item.LocalPos = {2, 0, 0};
  collected->AddStackable(item);
  EXPECT_FALSE(item.GetNode().GetComponent<SphereCollider>()->Enabled());
  // 0.5 s up and 0.25 s in: 45 frames and the resumes between them.
  Frames(43);
  EXPECT_EQ(cash.Value(), 50.0f);
  EXPECT_FALSE(item.GetNode().IsDestroyed());
  Frames(4);
  EXPECT_EQ(cash.Value(), 55.0f);
  EXPECT_EQ(collected->ItemCount(), 0);
}

// The item stands about 9.4 units from its LocalPos, so the bound of 0.3 after one frame can hold
// only if the flight starts at LocalPos.
TEST_F(CashLayoutTest, TheUpwardFlightStartsWhereTheItemLastLayNotWhereItIs) {
  Stackable& item = Item(note, {5, 0, 5});
  item.LocalPos = {-3, 0, 0};
  layout->StartStackableUpAnimation(item);
  Frames(1);
  const glm::vec3 at = item.GetNode().Position();
  EXPECT_LT(glm::length(at - item.LocalPos), 0.3f);
}

TEST_F(CashLayoutTest, TheUpwardFlightRisesBetween16And18AndLandsOnTheCollectingPoint) {
  Stackable& item = Item(note, {0, 0, 0});
  layout->StartStackableUpAnimation(item);
  Frames(29);  // the top of the upward flight
  const glm::vec3 top = item.GetNode().Position();
  EXPECT_GE(top.y, 1.6f - 1e-3f);
  EXPECT_LE(top.y, 1.8f + 1e-3f);
  EXPECT_LE(std::fabs(top.x), 1.1f + 1e-3f);
  EXPECT_NEAR(item.GetNode().LocalScale().x, 1.0f, 1e-3f);  // the scale swells and comes back
}

TEST_F(CashLayoutTest, AnItemTheGrabberHandsOverIsCreditedWithoutJoiningTheStack) {
  Stackable& item = Item(note, {0, 0, 0});
  layout->StartStackableUpAnimation(item);
  Frames(50);
  EXPECT_EQ(cash.Value(), 55.0f);
  EXPECT_EQ(world->FindByPath("Cash"), nullptr);  // its node is gone
  EXPECT_EQ(collected->ItemCount(), 0);
}

// Ten frames end inside the 30 of the upward flight. The 60 that follow are more than the 35 left
// of both flights, so a late credit would show.
TEST_F(CashLayoutTest, AnItemDestroyedOnTheWayEndsItsFlightAndIsNotCredited) {
  Stackable& item = Item(note, {0, 0, 0});
  layout->StartStackableUpAnimation(item);
  Frames(10);
  world->Destroy(item.GetNode());
  Frames(60);  // the sanitizer build shows any touch of the removed item
  EXPECT_EQ(cash.Value(), 50.0f);
}

TEST_F(CashLayoutTest, CashTakenFromAPileFliesFromWhereItLandedEvenAfterThePileMoved) {
  Node& pileNode = world->CreateNode("Pile");
  auto& pile = pileNode.AddComponent<StackingManager>();
  pile._capacity = 10;
  auto& grid = pileNode.AddComponent<StackingLayout_3DGrid>();
  grid.animationCurve = Curve::Linear();
  grid.m_StackingManager = &pile;
  grid.stackTf = &pileNode;
  grid._cellSize = {1, 1, 1};
  grid._colCount = 3;
  grid._rowCount = 3;
  world->Spawn(pileNode);
  Stackable& bottom = Item(note, {0, 0, 0});
  Stackable& top = Item(note, {0, 0, 0});
  pile.AddStackable(bottom);
  pile.AddStackable(top);
  Frames(30);
  // Copied while the pile still stands. The second item has cell 1, one column of size 1 along x,
  // hence (1, 0, 0).
  const glm::vec3 landed = top.LocalPos;
  EXPECT_EQ(landed, glm::vec3(1, 0, 0));
  pile.RemoveStackable(bottom);  // the top item moves to cell 0
  EXPECT_EQ(top.GetNode().Position(), glm::vec3(0, 0, 0));
  // Closing the gap has moved the node to (0, 0, 0) but must leave LocalPos at the landing place.
  // The two are 1 unit apart, so the 0.3 bound at the end tells which one the flight used.
  pile.RemoveStackable(top);
  layout->StartStackableUpAnimation(top);
  Frames(1);
  EXPECT_LT(glm::length(top.GetNode().Position() - landed), 0.3f);
}

}  // namespace
}  // namespace airport::testing
