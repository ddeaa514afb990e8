#pragma once

#include "platform/core/Component.h"

namespace airport {

class Animator;
class HumanMover;
class StackingManager;

// Turns a walker's state into its animator's parameters, every frame (writing only what has
// changed): "Walk" while it has not reached its destination, "Sit" while seated, and a random idle
// pose ("Idle", "IdleInt" 0 to 4) while a passenger state asks for one. The chores' poses are set
// by the workers' calls.
class HumanAnimator final : public Component {
public:
  static constexpr const char* kTypeName = "HumanAnimator";
  static void Describe(TypeBuilder<HumanAnimator>& t);

  void StartMopAnimation();
  void CompleteMopAnimation();
  void StartTypeAnimation();
  // "Carry" while the stack holds an item (the porter calls it every frame).
  void HasItem(const StackingManager& stackingManager);

  void OnFrame() override;

  // --- designer data ---
  HumanMover* m_HumanMover = nullptr;
  Animator* animator = nullptr;

  bool IsRandIdle = false;  // a random idle pose is showing

private:
  // What this animator last wrote into a bool parameter of the look.
  enum class Shown : unsigned char { Nothing, False, True };

  static std::string CheckData(const HumanAnimator& a);
  void Show(const char* parameter, bool value, Shown& shown);

  Shown walkShown_ = Shown::Nothing;
  Shown sitShown_ = Shown::Nothing;
  Shown idleShown_ = Shown::Nothing;
};

}  // namespace airport
