/*
 * Piles the stack's items into a grid of columns, rows and layers. Connected to the stack's events
 * in OnCreate, it sends an added item on a short flight to the next cell and, on a removal, lays
 * the listed items out again from cell 0. cellIndex is the shared count of cells given out, and
 * CellIndexToGridComposer with PositionConvertor turns a cell number into a place.
 */
#include "game/stacking/StackingLayout_3DGrid.h"

#include <algorithm>

#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "platform/core/DesignerLimits.h"
#include "platform/core/World.h"

namespace airport {

namespace {
constexpr float kPlacingSeconds = 0.35f;
}  // namespace

void StackingLayout_3DGrid::Describe(TypeBuilder<StackingLayout_3DGrid>& t) {
  t.Field<&StackingLayout_3DGrid::animationCurve>("animationCurve");
  t.Field<&StackingLayout_3DGrid::m_StackingManager>("m_StackingManager");
  t.Field<&StackingLayout_3DGrid::stackTf>("stackTf");
  t.Field<&StackingLayout_3DGrid::_cellSize>("_cellSize");
  t.Field<&StackingLayout_3DGrid::_colCount>("_colCount");
  t.Field<&StackingLayout_3DGrid::_rowCount>("_rowCount");
  t.Field<&StackingLayout_3DGrid::MaxLayerCount>("MaxLayerCount");
  t.Value<&StackingLayout_3DGrid::cellIndex>("cellIndex");
  t.Value<&StackingLayout_3DGrid::lastRotation>("lastRotation");
  t.Check(&StackingLayout_3DGrid::CheckData);
}

std::string StackingLayout_3DGrid::CheckData(const StackingLayout_3DGrid& grid) {
  if (!grid.m_StackingManager) return "m_StackingManager: the pile's stack must be set";
  if (!grid.stackTf) return "stackTf: the pile's origin must be set";
  // A layer's cells are counted in an int.
  if (std::string problem = CheckRange("_colCount", grid._colCount, 1, kMaxCellsAlong); !problem.empty()) return problem;
  if (std::string problem = CheckRange("_rowCount", grid._rowCount, 1, kMaxCellsAlong); !problem.empty()) return problem;
  if (grid.MaxLayerCount < -1) return "MaxLayerCount: -1 (no limit) or a layer index from 0";
  using designer_limits::kDistance;
  for (int axis = 0; axis < 3; ++axis)
    if (std::string problem = CheckRange("_cellSize", grid._cellSize[axis], -kDistance, kDistance); !problem.empty())
      return problem;
  return "";
}

void StackingLayout_3DGrid::OnCreate() {
  stackableAdded_ = m_StackingManager->StackableAddEvent.Connect<&StackingLayout_3DGrid::OnStackableAdded>(this);
  stackableRemoved_ = m_StackingManager->StackableRemoveEvent.Connect<&StackingLayout_3DGrid::OnStackableRemoved>(this);
}

// The flights run on the items but use this grid's marker and curve, so they must not outlive it.
void StackingLayout_3DGrid::OnDestroyed() {
  flights_.StopAll();
}

// Fills a layer row by row, then starts the next. With 3 columns and 2 rows, cell 10 is layer 10 /
// 6 = 1, remainder 4, so row 1, column 1. With MaxLayerCount 0 the layer is cut to 0 and cell 10
// lands on cell 4's place.
void StackingLayout_3DGrid::CellIndexToGridComposer(int cellIndex3DGrid, int& col, int& layer, int& row) const {
  const int perLayer = _colCount * _rowCount;
  layer = cellIndex3DGrid / perLayer;
  const int rem = cellIndex3DGrid % perLayer;
  row = rem / _colCount;
  col = rem % _colCount;
  if (MaxLayerCount >= 0) layer = std::min(layer, MaxLayerCount);
}

std::pair<glm::vec3, glm::quat> StackingLayout_3DGrid::PositionConvertor(int col, int layer, int row) const {
  const glm::vec3 position(_cellSize.x * static_cast<float>(col), _cellSize.y * static_cast<float>(layer),
                           _cellSize.z * static_cast<float>(row));
  return {position, cellRotation_};
}

void StackingLayout_3DGrid::OnStackableAdded(Stackable& stackable) {
  flights_.Add(stackable.StartRoutine(PlacingFlight(stackable)));
}

void StackingLayout_3DGrid::OnStackableRemoved(Stackable& stackable) {
  // Ends the item's placing flight, if one is still under way, so that it stops steering an item
  // that has left.
  stackable.StopAllRoutines();
  // After the recount cellIndex equals the length of the list, which is the cell the next added
  // item takes.
  cellIndex = 0;
  for (Stackable* item : m_StackingManager->StackableList()) {
    int col = 0, layer = 0, row = 0;
    CellIndexToGridComposer(cellIndex, col, layer, row);
    const auto [position, rotation] = PositionConvertor(col, layer, row);
    PlaceInFrame(item->GetNode(), *stackTf, position, rotation);
    ++cellIndex;
  }
}

// Owned by the item.
Routine StackingLayout_3DGrid::PlacingFlight(Stackable& stackable) {
  Node& item = stackable.GetNode();
  float elapsed = 0.0f;
  item.SetParent(nullptr);
  const int itemCell = cellIndex++;
  const glm::vec3 start = item.Position();
  const glm::quat startRotation = item.Rotation();
  while (elapsed < kPlacingSeconds) {
    int col = 0, layer = 0, row = 0;
    CellIndexToGridComposer(itemCell, col, layer, row);
    const auto [cellPosition, cellRotation] = PositionConvertor(col, layer, row);
    lastRotation = stackTf->Rotation() * cellRotation;
    // The clock is capped at 0.35 s, so the last pass has u exactly 1 and ends the loop.
    const float u = AdvanceFlight(elapsed, kPlacingSeconds, GetWorld().DeltaTime());
    const glm::vec3 target = stackTf->Position() + cellPosition;
    // A quadratic arc rises half as far as its control point: a Height of 0.2 lifts the middle by
    // 0.1.
    const glm::vec3 control = (start + target) * 0.5f + kUp * stackable.Height;
    const float eased = animationCurve.Evaluate(u);
    const glm::vec3 position = Arc(start, control, target, Clamp01(eased));
    stackable.LocalPos = position;
    item.SetPosition(position);
    // Takes the curve's raw value, whereas the arc above gets it cut to 0 to 1, so that an
    // overshooting curve cannot carry the item past its cell.
    item.SetRotation(Slerp(startRotation, lastRotation, eased));
    co_await EndOfFrame{};
  }
  item.SetParent(stackTf);
  // lastRotation is shared by the grid's flights; they agree on it because PositionConvertor
  // returns the same rotation for any cell.
  item.SetRotation(lastRotation);
}

}  // namespace airport
