#pragma once

#include "platform/core/Component.h"

namespace airport {

class Animator;
class PlayerMover;
class StackingManager;

// Feeds the player's animator every frame: "Walk" while the player walks, "Carry" while its
// stack holds an item.
class PlayerAnimator final : public Component {
public:
  static constexpr const char* kTypeName = "PlayerAnimator";
  static void Describe(TypeBuilder<PlayerAnimator>& t);

  void OnFrame() override;

  // --- designer data ---
  PlayerMover* playerMover = nullptr;
  StackingManager* m_StackingManager = nullptr;
  Animator* animator = nullptr;

private:
  static std::string CheckData(const PlayerAnimator& a);
};

}  // namespace airport
