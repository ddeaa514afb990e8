#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class CarCheckingDesk;
class HumanMover;

// A hired guard: it waits at its rest point until the parking area is open, then walks to its
// post at the car desk and from then on keeps the desk serving cars at its own pace.
class Guard final : public Component {
public:
  static constexpr const char* kTypeName = "Guard";
  static void Describe(TypeBuilder<Guard>& t);

  // --- designer data ---
  float GurdCheckingDur = 2.5f;  // seconds per car while the guard serves
  Node* parking = nullptr;       // the guard starts work once this node is active
  CarCheckingDesk* m_CarCheckingDesk = nullptr;
  Node* restPoint = nullptr;
  Node* checkingPoint = nullptr;  // the post at the car desk

private:
  static std::string CheckData(const Guard& guard);
};

// The guard's one state: resting, walking to the post, then serving for good. Every frame it
// serves it marks the car desk worked and writes its own duration, which so overrides the
// player's (written only when the player enters the desk's zone).
class GuardState_Checking final : public Component {
public:
  static constexpr const char* kTypeName = "GuardState_Checking";
  static void Describe(TypeBuilder<GuardState_Checking>& t);

  Routine StateLoop();

  // --- designer data ---
  Guard* m_Guard = nullptr;
  HumanMover* m_HumanMover = nullptr;

private:
  static std::string CheckData(const GuardState_Checking& state);
};

// Starts the guard's state at its first frame.
class GuardStateManager final : public Component {
public:
  static constexpr const char* kTypeName = "GuardStateManager";
  static void Describe(TypeBuilder<GuardStateManager>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  GuardState_Checking* InitialState = nullptr;

private:
  static std::string CheckData(const GuardStateManager& manager);
};

}  // namespace airport
