#pragma once

#include <vector>

#include "platform/core/Reflection.h"

namespace airport {

// The cash values of the items one passenger leaves at the desk: item i carries entry i.
struct CashData {
  static constexpr const char* kTypeName = "CashData";
  static void Describe(RecordBuilder<CashData>& r) {
    r.Field<&CashData::CashValueForEachCashList>("CashValueForEachCashList");
  }

  std::vector<float> CashValueForEachCashList;
};

}  // namespace airport
