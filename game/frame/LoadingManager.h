#pragma once

#include "game/player/PlayerActionManager.h"
#include "platform/core/Component.h"

namespace airport {

// Holds the loading panel and the player's freeze manager for the scene's designers; it does
// nothing by itself.
class LoadingManager final : public Component {
public:
  static constexpr const char* kTypeName = "LoadingManager";
  static void Describe(TypeBuilder<LoadingManager>& t) {
    t.Field<&LoadingManager::LoadingUI>("LoadingUI");
    t.Field<&LoadingManager::m_PlayerAction>("m_PlayerAction");
  }

  Node* LoadingUI = nullptr;
  PlayerActionManager* m_PlayerAction = nullptr;
};

// Markers that the designed scene carries without behaviour of their own.
class ScreenShot final : public Component {
public:
  static constexpr const char* kTypeName = "ScreenShot";
};

class UnBakeNavigationManager final : public Component {
public:
  static constexpr const char* kTypeName = "UnBakeNavigationManager";
};

}  // namespace airport
