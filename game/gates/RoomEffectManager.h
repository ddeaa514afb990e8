#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class Room;

// The sign over a gate that asks for cleaning: up when the plane lands, down once the room is
// clean again.
class RoomEffectManager final : public Component {
public:
  static constexpr const char* kTypeName = "RoomEffectManager";
  static void Describe(TypeBuilder<RoomEffectManager>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  Room* m_Room = nullptr;
  Node* RoomCleanSign = nullptr;

private:
  static std::string CheckData(const RoomEffectManager& effects);
  void OnDirtyRoom();
  void OnCleanRoom();

  Connection dirty_;
  Connection clean_;
};

}  // namespace airport
