#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class RoomUIManager;
struct SkinSourceData;

// What a gate's skins are worth on the choice panel, and the star award of the skin taken.
class RoomXPManager final : public Component {
public:
  static constexpr const char* kTypeName = "RoomXPManager";
  static void Describe(TypeBuilder<RoomXPManager>& t);

  // Fills the choice panel with the pictures and awards of skins A and B.
  Event<const SkinSourceData&, const SkinSourceData&> SetXPAwardsEvent;
  // The taken skin's stars fly into the star counter.
  Event<const SkinSourceData&> IncreaseStarAwardEvent;

  void OnCreate() override;

  // --- designer data ---
  RoomUIManager* m_RoomUIManager = nullptr;

private:
  static std::string CheckData(const RoomXPManager& xp);
  void OnSetXPAwards(const SkinSourceData& a, const SkinSourceData& b);
  void OnIncreaseStarAward(const SkinSourceData& taken);

  Connection setAwards_;
  Connection increaseStars_;
};

}  // namespace airport
