// The pile layout: cell arithmetic, the placing flight and closing gaps.
#include "game/stacking/StackingLayout_3DGrid.h"
#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

// Checks the pile layout in two steps: first the arithmetic from an index to a cell and from a
// cell to a place, on a bare grid with no world, then the flights, removals and destruction on a
// spawned pile. Adding to the StackingManager sends an item along an arc to the next cell, and the
// item becomes a child of the origin node when it lands. Later tests take their expected places
// from the grid's own arithmetic, so they rely on the first group being right.
struct CellCase {
  // The highest layer index allowed, counted from 0, so 2 permits three layers. The cases with -1
  // are not held to a limit.
  int maxLayer;
  int index;
  int col, layer, row;
};

void PrintTo(const CellCase& c, std::ostream* out) { *out << "index " << c.index << " max layer " << c.maxLayer; }

// Three columns, two rows.
const CellCase kCellCases[] = {
    {-1, 0, 0, 0, 0}, {-1, 1, 1, 0, 0}, {-1, 2, 2, 0, 0}, {-1, 3, 0, 0, 1},
    {-1, 5, 2, 0, 1}, {-1, 6, 0, 1, 0}, {-1, 13, 1, 2, 0},
    {2, 12, 0, 2, 0},  // layer 2 is the highest of three
    {2, 18, 0, 2, 0},  // beyond it: shares the cell of index 12
    {2, 23, 2, 2, 1},
    {0, 7, 1, 0, 0},
};

class GridCells : public ::testing::TestWithParam<CellCase> {};

// A layer holds 3 x 2 = 6 cells. Index 13 is two full layers with 1 left over: column 1, layer 2,
// row 0. With a highest layer of 2, index 23 would be in layer 3 and is held at 2, while its
// remainder of 5 still gives column 2, row 1.
TEST_P(GridCells, FillAlongXThenZThenUp) {
  const CellCase& c = GetParam();
  StackingLayout_3DGrid grid;
  grid._colCount = 3;
  grid._rowCount = 2;
  grid.MaxLayerCount = c.maxLayer;
  // No case expects -1, so an output the function left unwritten would fail.
  int col = -1, layer = -1, row = -1;
  grid.CellIndexToGridComposer(c.index, col, layer, row);
  EXPECT_EQ(col, c.col);
  EXPECT_EQ(layer, c.layer);
  EXPECT_EQ(row, c.row);
}

INSTANTIATE_TEST_SUITE_P(Stacking, GridCells, ::testing::ValuesIn(kCellCases));

TEST(GridLayout, ACellsPlaceIsItsCountsTimesTheCellSizeOnTheWorldAxes) {
  StackingLayout_3DGrid grid;
  grid._cellSize = {0.5f, 0.2f, 0.4f};
  const auto [position, rotation] = grid.PositionConvertor(2, 1, 3);
  // Column, layer and row go to x, y and z in that order: 2 x 0.5, 1 x 0.2 and 3 x 0.4.
  EXPECT_EQ(position, glm::vec3(1.0f, 0.2f, 1.2f));
  EXPECT_EQ(rotation, glm::quat(1, 0, 0, 0));
}

class GridLayoutTest : public StackingTest {
protected:
  GridLayoutTest() {
    Node& pileNode = world->CreateNode("Pile");
    pileNode.SetPosition({10, 0, 0});
    pile = &pileNode.AddComponent<StackingManager>();
    pile->_capacity = 100;
    Node& origin = world->CreateNode("Origin", &pileNode);
    origin.SetLocalPosition({0, 1, 0});
    grid = &pileNode.AddComponent<StackingLayout_3DGrid>();
    grid->animationCurve = Curve::Linear();
    grid->m_StackingManager = pile;
    grid->stackTf = &origin;
    grid->_cellSize = {0.5f, 0.2f, 0.4f};
    grid->_colCount = 3;
    grid->_rowCount = 2;
    world->Spawn(pileNode);
  }
  // The place is relative to the origin node, so tests compare it with local positions or add the
  // origin's world position.
  glm::vec3 Cell(int index) const {
    int col = 0, layer = 0, row = 0;
    grid->CellIndexToGridComposer(index, col, layer, row);
    return grid->PositionConvertor(col, layer, row).first;
  }

  StackingManager* pile = nullptr;
  StackingLayout_3DGrid* grid = nullptr;
  Node& cash = ItemTemplate("Cash", 0.1f);
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(GridLayoutTest, AnAddedItemArcsToItsCellIn035SecondsThenRidesOnThePile) {
  Stackable& item = Item(cash, {0, 0, 0});
  Node& origin = *grid->stackTf;
  pile->AddStackable(item);
  // The origin stands at (10, 1, 0) in the world, and cell 0 adds nothing to it.
  const glm::vec3 target = origin.Position() + Cell(0);
  Frames(10);  // about half way, with a straight-line easing
  EXPECT_EQ(item.GetNode().Parent(), nullptr);
  const glm::vec3 midway = item.GetNode().Position();
  // Lifted off the straight line to the cell by the arc (its control point is raised by the height).
  EXPECT_GT(midway.y, midway.x / target.x * target.y + 0.03f);
  // While it flies, LocalPos is kept equal to the world position, and it still holds the landing
  // place once the item has a parent.
  ExpectNear(item.LocalPos, midway);
  Frames(11);  // 0.35 s of frames
  ExpectNear(item.GetNode().Position(), target, 1e-3f);
  // The item reaches its cell before it is made a child of the origin, so the parent is checked a
  // little later than the place.
  Frames(2);
  EXPECT_EQ(item.GetNode().Parent(), &origin);
  ExpectNear(item.GetNode().Position(), target);
  ExpectNear(item.LocalPos, target);
  // It rides on the pile now.
  pile->GetNode().SetPosition({12, 0, 0});
  ExpectNear(item.GetNode().Position(), target + glm::vec3(2, 0, 0));
}

TEST_F(GridLayoutTest, RemovingTheBottomItemMovesTheOthersOneCellBack) {
  std::vector<Stackable*> items;
  // Seven items fill the six cells of the bottom layer and start the next. Removing the first
  // therefore also brings one item down a layer, from cell 6 to cell 5.
  for (int i = 0; i < 7; ++i) {
    items.push_back(&Item(cash, {0, 0, static_cast<float>(i)}));
    pile->AddStackable(*items.back());
  }
  Frames(30);
  EXPECT_EQ(grid->CellIndex(), 7);
  pile->RemoveStackable(*items[0]);
  // CellIndex is the cell the next add will use, so it has to fall with the removal.
  EXPECT_EQ(grid->CellIndex(), 6);
  for (int i = 1; i < 7; ++i) ExpectNear(items[i]->GetNode().LocalPosition(), Cell(i - 1));
  // The next add goes to cell 6.
  Stackable& next = Item(cash);
  pile->AddStackable(next);
  Frames(30);
  ExpectNear(next.GetNode().LocalPosition(), Cell(6));
}

TEST_F(GridLayoutTest, AnItemTakenWhileFlyingStopsWhereItIs) {
  Stackable& item = Item(cash, {0, 0, 0});
  pile->AddStackable(item);
  Frames(5);
  pile->RemoveStackable(item);
  const glm::vec3 stopped = item.GetNode().Position();
  Frames(30);
  EXPECT_EQ(item.GetNode().Position(), stopped);
  EXPECT_EQ(item.GetNode().Parent(), nullptr);
}

// Only landed items are moved by a removal. The second item is 3 frames into its flight of 21 and
// goes on to cell 1, although the index has already dropped to 1.
TEST_F(GridLayoutTest, AFlightUnderWayKeepsItsCellWhenAnotherItemIsTaken) {
  Stackable& first = Item(cash, {0, 0, 0});
  Stackable& second = Item(cash, {0, 0, 1});
  pile->AddStackable(first);
  pile->AddStackable(second);  // flies to cell 1
  Frames(3);
  pile->RemoveStackable(first);
  Frames(30);
  ExpectNear(second.GetNode().LocalPosition(), Cell(1));
  EXPECT_EQ(grid->CellIndex(), 1);
}

TEST_F(GridLayoutTest, APileThatGoesEndsTheFlightsToItAndTheItemsStayWhereTheyAre) {
  Stackable& item = Item(cash, {0, 0, 0});
  pile->AddStackable(item);
  Frames(5);
  world->Destroy(pile->GetNode());
  // The flight may move the item once more during this frame, so the resting place is read only
  // afterwards.
  Frames(1);  // the pile is removed at the end of this frame
  const glm::vec3 stopped = item.GetNode().Position();
  Frames(30);  // the sanitizer build shows any touch of the removed layout
  EXPECT_EQ(item.GetNode().Position(), stopped);
  // The item outlives the pile, so the flight has to end by itself and leave no routine on the
  // item.
  EXPECT_FALSE(item.HasRoutines());
}

}  // namespace
}  // namespace airport::testing
