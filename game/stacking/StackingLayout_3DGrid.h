#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <utility>

#include "game/stacking/Flight.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Stackable;
class StackingManager;

// Lays a stack out as a pile of cells: a layer fills along x (the columns of a row), then row
// after row along z, then the next layer up begins. Each added item flies on an arc to its cell
// and then rides on the pile's marker; a removal closes the gap at once.
class StackingLayout_3DGrid final : public Component {
public:
  static constexpr const char* kTypeName = "StackingLayout_3DGrid";
  static void Describe(TypeBuilder<StackingLayout_3DGrid>& t);

  // The cell of an index: column, layer and row.
  void CellIndexToGridComposer(int cellIndex3DGrid, int& col, int& layer, int& row) const;
  // The cell's offset from the pile's origin and its rotation.
  std::pair<glm::vec3, glm::quat> PositionConvertor(int col, int layer, int row) const;
  // The cell the next added item gets.
  int CellIndex() const { return cellIndex; }

  void OnCreate() override;
  void OnDestroyed() override;

  // --- designer data ---
  Curve animationCurve;
  StackingManager* m_StackingManager = nullptr;
  Node* stackTf = nullptr;  // the pile's origin
  glm::vec3 _cellSize{1.0f};
  int _colCount = 1;
  int _rowCount = 1;
  int MaxLayerCount = -1;  // the highest layer index used; -1: no limit
  static constexpr int kMaxCellsAlong = 1000;  // columns, and rows

private:
  static std::string CheckData(const StackingLayout_3DGrid& grid);
  void OnStackableAdded(Stackable& stackable);
  void OnStackableRemoved(Stackable& stackable);
  Routine PlacingFlight(Stackable& stackable);

  // The cell rotation's Euler angles; nothing turns the cells. The rotation is worked out once, as
  // every removal lays the whole pile out again.
  float _xCellRotation = 0.0f, _yCellRotation = 0.0f, _zCellRotation = 0.0f;
  glm::quat cellRotation_ = EulerToQuat({_xCellRotation, _yCellRotation, _zCellRotation});
  int cellIndex = 0;
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  FlightSet flights_;
  Connection stackableAdded_;
  Connection stackableRemoved_;
};

}  // namespace airport
