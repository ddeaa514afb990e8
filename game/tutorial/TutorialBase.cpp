/*
 * Runs a tutorial step once and reports its end through a callback, with a stored flag deciding
 * between running and passing on. The derived TutorialProcess does the step; BaseRoutine waits for
 * it, stores the flag and calls back.
 */
#include "game/tutorial/TutorialBase.h"

#include "game/frame/PlayerPrefsManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace airport {

void TutorialBase::Play(std::function<void()> done) {
  if (IsDone()) {
    done();
    return;
  }
  StartRoutine(BaseRoutine(std::move(done)));
}

bool TutorialBase::IsDone() const { return PlayerPrefsManager::Instance(GetWorld()).GetBool(PrefsKey); }

void TutorialBase::SetIsDone(bool value) { PlayerPrefsManager::Instance(GetWorld()).SetBool(PrefsKey, value); }

Routine TutorialBase::BaseRoutine(std::function<void()> done) {
  Routine process = TutorialProcess();
  co_await process;
  // Stored before the callback, which may start the next step: quitting during that one must not
  // bring this one back.
  SetIsDone(true);
  done();
}

void TutorialBase::ShowArrows() {
  for (Node* arrow : ArrowList) {
    arrow->SetActive(true);
    if (auto* clip = arrow->GetComponent<ClipPlayer>()) clip->Play("Arrow_anim");
  }
}

void TutorialBase::HideArrows() {
  for (Node* arrow : ArrowList) arrow->SetActive(false);
}

}  // namespace airport
