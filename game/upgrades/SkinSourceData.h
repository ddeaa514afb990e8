#pragma once

#include <string>
#include <vector>

#include "game/upgrades/CashData.h"
#include "platform/core/Reflection.h"

namespace airport {

// What a gate skin is worth: the stars for taking it, and the cash each passenger of the gate
// leaves at the desk while it is the gate's current skin.
struct SkinSourceData {
  static constexpr const char* kTypeName = "SkinSourceData";
  static void Describe(RecordBuilder<SkinSourceData>& r) {
    r.Field<&SkinSourceData::SkinSprite>("SkinSprite")
        .Field<&SkinSourceData::StarAwardAmount>("StarAwardAmount")
        .Field<&SkinSourceData::CashAwardAmount>("CashAwardAmount")
        .Field<&SkinSourceData::CashDataList>("CashDataList");
  }

  std::string SkinSprite;   // its picture on the choice panel
  int StarAwardAmount = 0;  // stars won when the skin is taken
  int CashAwardAmount = 0;  // cash items per passenger at check-in
  // Entry k serves the passenger counted (k + 1)-th into the room for the current flight.
  std::vector<CashData> CashDataList;
};

}  // namespace airport
