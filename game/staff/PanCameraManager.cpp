/*
 * Holds the lists of cleaner, cashier and porter pan managers as scene data and checks that no
 * entry is empty.
 */
#include "game/staff/PanCameraManager.h"

#include "game/staff/WorkerActionManager.h"

namespace airport {

namespace {
// One template serves the three lists, as their element types differ. It stops at the first null
// entry and names it by its index from 0: an empty second cashier gives "CashierActionList[1]:
// ...". An empty list passes.
template <typename Kind>
std::string CheckList(const char* field, const std::vector<Kind*>& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i]) return std::string(field) + "[" + std::to_string(i) + "]: must name a pan manager";
  return "";
}
}  // namespace

void PanCameraManager::Describe(TypeBuilder<PanCameraManager>& t) {
  t.Field<&PanCameraManager::CleanerActionList>("CleanerActionList");
  t.Field<&PanCameraManager::CashierActionList>("CashierActionList");
  t.Field<&PanCameraManager::PorterActionList>("PorterActionList");
  t.Check(&PanCameraManager::CheckData);
}

std::string PanCameraManager::CheckData(const PanCameraManager& manager) {
  std::string problem = CheckList("CleanerActionList", manager.CleanerActionList);
  if (problem.empty()) problem = CheckList("CashierActionList", manager.CashierActionList);
  if (problem.empty()) problem = CheckList("PorterActionList", manager.PorterActionList);
  return problem;
}

}  // namespace airport
