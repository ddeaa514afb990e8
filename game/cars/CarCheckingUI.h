#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class CarCheckingDesk;
class FillImage;

// The car desk's progress bar: it follows each check-in's progress and empties when it completes.
class CarCheckingUI final : public Component {
public:
  static constexpr const char* kTypeName = "CarCheckingUI";
  static void Describe(TypeBuilder<CarCheckingUI>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  CarCheckingDesk* checkingDesk = nullptr;
  FillImage* fillBarProgress = nullptr;

private:
  static std::string CheckData(const CarCheckingUI& ui);
  void OnBeforeChecking();
  void OnAfterChecking();
  Routine ProgressRoutine();

  Connection beforeChecking_, afterChecking_;
};

}  // namespace airport
