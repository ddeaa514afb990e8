#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class DeskManager;
class HumanAnimator;
class HumanMover;

// A hired cashier: it walks to its post behind the passenger desk and from then on keeps the desk
// working at its own pace, with or without the player.
class Cashier final : public Component {
public:
  static constexpr const char* kTypeName = "Cashier";
  static void Describe(TypeBuilder<Cashier>& t);

  // --- designer data ---
  Node* CashierTf = nullptr;      // the post behind the desk
  float CashierDuration = 1.2f;  // seconds per passenger while the cashier serves
  DeskManager* m_DeskManager = nullptr;
  HumanAnimator* m_HumanAnimator = nullptr;

private:
  static std::string CheckData(const Cashier& cashier);
};

// The cashier's one state: the walk to the post, then serving for good. Every frame it serves it
// marks the desk worked and writes its own duration, which so overrides the player's (written
// only when the player steps up). Nothing ever clears the mark.
class CashierState_Checking final : public Component {
public:
  static constexpr const char* kTypeName = "CashierState_Checking";
  static void Describe(TypeBuilder<CashierState_Checking>& t);

  Routine StateLoop();

  // --- designer data ---
  Cashier* m_Cashier = nullptr;
  HumanMover* m_HumanMover = nullptr;

private:
  static std::string CheckData(const CashierState_Checking& state);
};

// Starts the cashier's state at its first frame.
class CashierStateManager final : public Component {
public:
  static constexpr const char* kTypeName = "CashierStateManager";
  static void Describe(TypeBuilder<CashierStateManager>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  CashierState_Checking* InitialState = nullptr;

private:
  static std::string CheckData(const CashierStateManager& manager);
};

}  // namespace airport
