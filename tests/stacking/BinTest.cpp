// The bin: items given to it fly into its mouth and are destroyed there.
#include "game/stacking/StackingLayout_Trash.h"
#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

TEST_F(StackingTest, AnItemGivenToTheBinVanishesAbout03SecondsLater) {
  Node& binNode = world->CreateNode("Bin");
  binNode.SetPosition({4, 0, 0});
  auto& bin = binNode.AddComponent<StackingManager>();
  bin._capacity = 100;
  auto& layout = binNode.AddComponent<StackingLayout_Trash>();
  layout.m_StackingManager = &bin;
  layout.stackTransform = &binNode;
  layout._animationCurve = Curve::Linear();
  world->Spawn(binNode);
  Frames(1);
  Node& rubbish = ItemTemplate("Rubbish");
  Stackable& item = Item(rubbish, {0, 0, 0});
  bin.AddStackable(item);
  EXPECT_EQ(bin.ItemCount(), 1);
  Frames(10);
  EXPECT_GT(item.GetNode().Position().y, 0.3f);  // on its arc
  Frames(6);
  EXPECT_EQ(bin.ItemCount(), 1);
  Frames(4);  // 0.3 s and a little
  EXPECT_EQ(bin.ItemCount(), 0);
  EXPECT_EQ(world->FindByPath("Rubbish"), nullptr);
}

}  // namespace
}  // namespace airport::testing
