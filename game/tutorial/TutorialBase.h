#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

// One guided first step. It runs its routine once in the player's life: the flag under PrefsKey
// (the node's name, no prefix) is stored only when the routine has run to its end, so a step cut
// short by quitting starts again from its beginning at the next start.
//
// A kind derives from this, supplies TutorialProcess and names ArrowList in its own Describe with
// DescribeArrows.
class TutorialBase : public Component {
public:
  void OnCreate() override { PrefsKey = GetNode().Name(); }

  // Runs the step unless it is done, then calls done (at once when it is done already).
  void Play(std::function<void()> done);

  bool IsDone() const;
  void SetIsDone(bool value);

  // --- designer data ---
  std::vector<Node*> ArrowList;  // each may carry a clip player with "Arrow_anim"

  // --- state ---
  std::string PrefsKey;

protected:
  template <typename Kind>
  static void DescribeArrows(TypeBuilder<Kind>& t) {
    t.template Field<&Kind::ArrowList>("ArrowList");
    t.template Value<&Kind::PrefsKey>("PrefsKey");
    t.template Value<&Kind::IsDone>("IsDone");
  }

  virtual Routine TutorialProcess() = 0;

  void ShowArrows();
  void HideArrows();

private:
  Routine BaseRoutine(std::function<void()> done);
};

}  // namespace airport
