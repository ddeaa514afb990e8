/*
 * Ties a cleaner's start and complete events to its mop animation and tells whether its rooms
 * still need work. The events are connected on creation, so whoever raises them need not know the
 * animator. The room list is read afresh at each question and no result is kept.
 */
#include "game/cleaning/Cleaner.h"

#include <algorithm>

#include "game/agents/HumanAnimator.h"
#include "game/cleaning/CleanerCleanableProvider.h"
#include "game/cleaning/CleanerProvider.h"

namespace airport {

void Cleaner::Describe(TypeBuilder<Cleaner>& t) {
  t.Field<&Cleaner::RestPointTf>("RestPointTf");
  t.Field<&Cleaner::HumanAnimator>("HumanAnimator");
  t.Field<&Cleaner::m_CleanerProvider>("m_CleanerProvider");
  t.Field<&Cleaner::CleanableProviderList>("CleanableProviderList");
  t.Value<&Cleaner::IsAllCleanableProviderClean>("IsAllCleanableProviderClean");
  t.Check(&Cleaner::CheckData);
}

std::string Cleaner::CheckData(const Cleaner& cleaner) {
  if (!cleaner.RestPointTf) return "RestPointTf: the cleaner's rest point must be set";
  if (!cleaner.HumanAnimator) return "HumanAnimator: the cleaner's animator driver must be set";
  if (!cleaner.m_CleanerProvider) return "m_CleanerProvider: the cleaner's cleaning time must be set";
  // Empty entries are refused because IsAllCleanableProviderClean calls each room without a test.
  // Rooms count from 0, so a missing third entry is reported as room 2.
  for (std::size_t i = 0; i < cleaner.CleanableProviderList.size(); ++i)
    if (!cleaner.CleanableProviderList[i]) return "CleanableProviderList: room " + std::to_string(i) + " is not set";
  return "";
}

void Cleaner::OnCreate() {
  startCleaning_ = StartCleaningEvent.Connect<&Cleaner::StartMopAnimation>(this);
  completeCleaning_ = CompleteCleaningEvent.Connect<&Cleaner::CompleteMopAnimation>(this);
}

void Cleaner::StartMopAnimation() { HumanAnimator->StartMopAnimation(); }

void Cleaner::CompleteMopAnimation() { HumanAnimator->CompleteMopAnimation(); }

bool Cleaner::IsAllCleanableProviderClean() const {
  // Stops at the first room that needs cleaning; a cleaner with no rooms counts as all clean.
  return std::none_of(CleanableProviderList.begin(), CleanableProviderList.end(),
                      [](const CleanerCleanableProvider* room) { return room->NeedCleaning(); });
}

}  // namespace airport
