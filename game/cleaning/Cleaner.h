#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace airport {

class CleanerCleanableProvider;
class CleanerProvider;
class HumanAnimator;

// A hired cleaner: the rooms it serves, in the order it visits them, its rest point and its
// cleaning time. Its mop goes on and off with its own two events.
class Cleaner final : public Component {
public:
  static constexpr const char* kTypeName = "Cleaner";
  static void Describe(TypeBuilder<Cleaner>& t);

  // No room of the list needs cleaning (true for an empty list).
  bool IsAllCleanableProviderClean() const;

  Event<> StartCleaningEvent;     // mop on
  Event<> CompleteCleaningEvent;  // mop off

  void OnCreate() override;

  // --- designer data ---
  Node* RestPointTf = nullptr;
  airport::HumanAnimator* HumanAnimator = nullptr;
  CleanerProvider* m_CleanerProvider = nullptr;  // its duration is the cleaning time per spot
  std::vector<CleanerCleanableProvider*> CleanableProviderList;

private:
  static std::string CheckData(const Cleaner& cleaner);
  void StartMopAnimation();
  void CompleteMopAnimation();

  Connection startCleaning_, completeCleaning_;
};

}  // namespace airport
