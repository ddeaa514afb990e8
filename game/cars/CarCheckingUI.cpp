#include "game/cars/CarCheckingUI.h"

#include <algorithm>

#include "game/cars/CarCheckingDesk.h"
#include "platform/ui/Image.h"

namespace airport {

void CarCheckingUI::Describe(TypeBuilder<CarCheckingUI>& t) {
  t.Field<&CarCheckingUI::checkingDesk>("checkingDesk");
  t.Field<&CarCheckingUI::fillBarProgress>("fillBarProgress");
  t.Check(&CarCheckingUI::CheckData);
}

std::string CarCheckingUI::CheckData(const CarCheckingUI& ui) {
  if (!ui.checkingDesk) return "checkingDesk: the car desk whose check-ins it shows must be set";
  if (!ui.fillBarProgress) return "fillBarProgress: the progress bar must be set";
  return "";
}

void CarCheckingUI::OnFirstFrame() {
  beforeChecking_ = checkingDesk->BeforeCheckingEvent.Connect<&CarCheckingUI::OnBeforeChecking>(this);
  afterChecking_ = checkingDesk->AfterCheckingEvent.Connect<&CarCheckingUI::OnAfterChecking>(this);
}

void CarCheckingUI::OnBeforeChecking() { StartRoutine(ProgressRoutine()); }

void CarCheckingUI::OnAfterChecking() { fillBarProgress->SetFillAmount(0.0f); }

// A step of at most the progress itself: the bar shows the progress whenever it lies between 0
// and twice the progress, and never jumps from full to empty in one frame otherwise.
Routine CarCheckingUI::ProgressRoutine() {
  while (checkingDesk->checkInTimer < checkingDesk->checkInDur) {
    const float progress = checkingDesk->checkInProgress;
    const float fill = fillBarProgress->FillAmount();
    fillBarProgress->SetFillAmount(fill + std::clamp(progress - fill, -progress, progress));
    co_await EndOfFrame{};
  }
}

}  // namespace airport
