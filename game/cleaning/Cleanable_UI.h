#pragma once

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"

namespace airport {

class Cleanable;
class ClipPlayer;
class FillImage;

// The spot's panel and progress bar: the panel opens when the spot gets dirty, the bar eases
// towards the cleaning progress while a run goes on, and both reset when the run finishes.
class Cleanable_UI final : public Component {
public:
  static constexpr const char* kTypeName = "Cleanable_UI";
  static void Describe(TypeBuilder<Cleanable_UI>& t);

  void OnCreate() override;

  // --- designer data ---
  Cleanable* m_Cleanable = nullptr;
  Node* panel = nullptr;
  FillImage* progressBar = nullptr;
  ClipPlayer* _animation = nullptr;  // the panel's clips
  Curve _animationCurve;             // how fast the bar follows the progress

private:
  static std::string CheckData(const Cleanable_UI& ui);
  void OnDirt();
  void OnBeforeCleaning();
  void OnAfterCleaning();
  Routine BarRoutine();

  Connection dirt_;
  Connection before_;
  Connection after_;
};

}  // namespace airport
