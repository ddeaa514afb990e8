#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class StackingManager;

// Names a check-in desk's cash pile, where passengers drop the cash they pay at check-in.
class DeskCashAreaManager final : public Component {
public:
  static constexpr const char* kTypeName = "DeskCashAreaManager";
  static void Describe(TypeBuilder<DeskCashAreaManager>& t) {
    t.Field<&DeskCashAreaManager::m_StackingManager>("m_StackingManager");
    t.Check(&DeskCashAreaManager::CheckData);
  }

  // --- designer data ---
  StackingManager* m_StackingManager = nullptr;

private:
  static std::string CheckData(const DeskCashAreaManager& area) {
    return area.m_StackingManager ? "" : "m_StackingManager: the desk's cash pile must be set";
  }
};

}  // namespace airport
