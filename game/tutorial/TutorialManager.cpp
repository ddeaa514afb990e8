#include "game/tutorial/TutorialManager.h"

#include <algorithm>

#include "game/tutorial/TutorialBase.h"
#include "platform/core/World.h"

namespace airport {

void TutorialManager::Describe(TypeBuilder<TutorialManager>& t) {
  t.Value<&TutorialManager::TutorialsDone>("TutorialsDone");
}

int TutorialManager::TutorialsDone() const {
  return static_cast<int>(
      std::count_if(tutorials.begin(), tutorials.end(), [](const TutorialBase* step) { return step->IsDone(); }));
}

Routine TutorialManager::CollectAndStart() {
  // Every tutorial has been created and has read its key by the end of the first frame.
  co_await EndOfFrame{};
  tutorials.clear();
  GetNode().GetComponentsInChildren(tutorials);
  StartTutorial(0);
}

void TutorialManager::StartTutorial(std::size_t index) {
  if (index >= tutorials.size()) return;
  tutorials[index]->Play([this, index] { StartTutorial(index + 1); });
}

}  // namespace airport
