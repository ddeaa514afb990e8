#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

class TutorialBase;

// Runs the tutorials on its node and its active descendants one after the other, in scene order;
// those done already pass on at once, so a returning player resumes at the first one not done.
class TutorialManager final : public Component {
public:
  static constexpr const char* kTypeName = "TutorialManager";
  static void Describe(TypeBuilder<TutorialManager>& t);

  void OnFirstFrame() override { StartRoutine(CollectAndStart()); }

  // --- state ---
  std::vector<TutorialBase*> tutorials;
  int TutorialsDone() const;

private:
  Routine CollectAndStart();
  void StartTutorial(std::size_t index);
};

}  // namespace airport
