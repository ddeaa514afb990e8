// The column a carrier carries: slots by height, a flight that follows the carrier, closing gaps.
#include "game/stacking/StackingLayout_Single.h"
#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

// Stacks items of different heights on a porter's hands and checks where they rest relative to
// that base node. Adding to the StackingManager starts a flight, and after it the item is a child
// of the base. Removing an item lowers those above it within the same call. Most checks read local
// positions, which leaves the porter's own place out of the sums.
class ColumnLayoutTest : public StackingTest {
protected:
  ColumnLayoutTest() {
    Node& porter = world->CreateNode("Porter");
    stack = &porter.AddComponent<StackingManager>();
    stack->_capacity = 10;
    base = &world->CreateNode("Hands", &porter);
    base->SetLocalPosition({0, 1, 0.5f});
    auto& column = porter.AddComponent<StackingLayout_Single>();
    column._animationCurve = Curve::Linear();
    column.m_StackingManager = stack;
    column.stackTransform = base;
    world->Spawn(porter);
  }
  // Makes a new template on each call, so items of the same kind can differ in height. The item
  // starts away from the column and has to fly to it.
  Stackable& Add(float height, glm::vec3 from = {3, 0, 0}) {
    Node& t = ItemTemplate("Paper", height);
    Stackable& item = Item(t, from);
    stack->AddStackable(item);
    return item;
  }

  StackingManager* stack = nullptr;
  Node* base = nullptr;
};

TEST_F(ColumnLayoutTest, ItemsRestAtTheSumOfTheHeightsBelowAndTheirOwn) {
  Stackable& a = Add(0.2f);
  Stackable& b = Add(0.3f);
  Stackable& c = Add(0.2f);
  Frames(30);
  EXPECT_EQ(a.GetNode().Parent(), base);
  // An item's own height counts in its place: 0.2, then 0.2 + 0.3 = 0.5, then 0.5 + 0.2 = 0.7.
  EXPECT_NEAR(a.GetNode().LocalPosition().y, 0.2f, 1e-5f);
  EXPECT_NEAR(b.GetNode().LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(c.GetNode().LocalPosition().y, 0.7f, 1e-5f);
}

TEST_F(ColumnLayoutTest, RemovingTheFirstLetsTheOthersDown) {
  Stackable& a = Add(0.2f);
  Stackable& b = Add(0.3f);
  Stackable& c = Add(0.2f);
  Frames(30);
  stack->RemoveStackable(a);
  // No frame runs between the removal and these checks, so the others must be in place when
  // RemoveStackable returns. The second drops from 0.5 to 0.3 and the third from 0.7 to 0.5.
  EXPECT_NEAR(b.GetNode().LocalPosition().y, 0.3f, 1e-5f);
  EXPECT_NEAR(c.GetNode().LocalPosition().y, 0.5f, 1e-5f);
  // The next one goes on top of those.
  Stackable& d = Add(0.1f);
  Frames(30);
  EXPECT_NEAR(d.GetNode().LocalPosition().y, 0.6f, 1e-5f);
}

TEST_F(ColumnLayoutTest, TheFlightFollowsTheCarrierWhileItWalks) {
  Frames(1);
  Stackable& item = Add(0.25f, {0, 0, 0});
  Node& porter = stack->GetNode();
  for (int i = 0; i < 30; ++i) {
    // The porter walks 3 units in all, so a flight aimed at where the base stood at the start
    // would miss by that much. The base ends at (3, 1, 0.5) and the item at height 1.25.
    porter.SetPosition(porter.Position() + glm::vec3(0.1f, 0, 0));
    Frames(1);
  }
  EXPECT_EQ(item.GetNode().Parent(), base);
  const glm::vec3 expected = base->Position() + glm::vec3(0, 0.25f, 0);
  EXPECT_NEAR(item.GetNode().Position().x, expected.x, 1e-4f);
  EXPECT_NEAR(item.GetNode().Position().y, expected.y, 1e-4f);
}

TEST_F(ColumnLayoutTest, ItemsTakeTheTurnOfTheColumnBase) {
  base->SetLocalRotation(EulerToQuat({0, 90, 0}));
  Stackable& item = Add(0.2f);
  Frames(30);
  const glm::quat expected = EulerToQuat({0, 90, 0});
  // A quaternion and its negative are the same turn, so the dot product is compared by its
  // absolute value.
  EXPECT_NEAR(std::fabs(glm::dot(item.GetNode().LocalRotation(), expected)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace airport::testing
