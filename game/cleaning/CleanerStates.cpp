/*
 * Drives a hired cleaner as one endless coroutine. On the first frame the manager starts
 * StateLoop, which waits for dirt, hands the listed rooms to CleanRoom one by one and then sends
 * the cleaner home. The routines work by polling shared flags: the mover's IsReached and the
 * spot's IsDirty end the waits, and the room's IsUpgrade cuts a cleaning short.
 */
#include "game/cleaning/CleanerStates.h"

#include "game/agents/HumanMover.h"
#include "game/cleaning/Cleanable.h"
#include "game/cleaning/Cleaner.h"
#include "game/cleaning/CleanerCleanableProvider.h"
#include "game/cleaning/CleanerProvider.h"
#include "game/gates/Room.h"

namespace airport {

// --- the state ---

void CleanerState_WaitForTask::Describe(TypeBuilder<CleanerState_WaitForTask>& t) {
  t.Field<&CleanerState_WaitForTask::m_Cleaner>("m_Cleaner");
  t.Field<&CleanerState_WaitForTask::m_humanMover>("m_humanMover");
  t.Operation<&CleanerState_WaitForTask::OnStateEnter>("OnStateEnter");
  t.Check(&CleanerState_WaitForTask::CheckData);
}

std::string CleanerState_WaitForTask::CheckData(const CleanerState_WaitForTask& state) {
  if (!state.m_Cleaner) return "m_Cleaner: the cleaner must be set";
  if (!state.m_humanMover) return "m_humanMover: the cleaner's walker must be set";
  return "";
}

void CleanerState_WaitForTask::OnStateEnter() { m_humanMover->SetDestination(m_Cleaner->RestPointTf); }

Routine CleanerState_WaitForTask::StateLoop() {
  Cleaner& cleaner = *m_Cleaner;
  HumanMover& mover = *m_humanMover;
  while (true) {
    auto somethingDirty = WaitUntil([&cleaner] { return !cleaner.IsAllCleanableProviderClean(); });
    co_await somethingDirty;
    // A clean room costs no walk, as CleanRoom finds no spot there and ends without setting a
    // destination.
    for (CleanerCleanableProvider* room : cleaner.CleanableProviderList) {
      Routine cleanRoom = CleanRoom(*room);
      co_await cleanRoom;
    }
    // A room dirtied during the pass sends it round again at once, without going home.
    if (cleaner.IsAllCleanableProviderClean()) {
      mover.SetDestination(cleaner.RestPointTf);
      // New dirt does not break this wait: the cleaner gets home before it looks at the rooms
      // again.
      auto home = WaitUntil([&mover] { return mover.IsReached; });
      co_await home;
    }
    co_await EndOfFrame{};
  }
}

Routine CleanerState_WaitForTask::CleanRoom(CleanerCleanableProvider& provider) {
  Cleaner& cleaner = *m_Cleaner;
  HumanMover& mover = *m_humanMover;
  const Room& room = *provider.m_Room;
  Cleanable* spot = nullptr;
  while (provider.GetCleanableTask(spot)) {
    if (!room.IsUpgrade) mover.SetDestination(spot->CleanableTf);
    // The player may clean it first: then the next dirty spot of this room.
    auto arrived = WaitUntil([&mover, spot] { return mover.IsReached || !spot->IsDirty; });
    co_await arrived;
    // Asking again cannot return this spot while it is clean, so the loop moves on or ends.
    if (!spot->IsDirty) continue;
    if (!room.IsUpgrade) {
      cleaner.StartCleaningEvent.Invoke();
      spot->HasCleanerAI = true;
      spot->MakeDirty(cleaner.m_CleanerProvider->duration);
    }
    // With the upgrade already open this condition holds from the start, so a spot that was not
    // mopped also goes straight to the steps below.
    auto done = WaitUntil([&room, spot] { return !spot->IsDirty || room.IsUpgrade; });
    co_await done;
    spot->HasCleanerAI = false;
    cleaner.CompleteCleaningEvent.Invoke();
    if (room.IsUpgrade) {
      // The upgrade cleans the room: the spot turns clean at once, without its effects.
      spot->StopAllRoutines();
      // Fired after the stop, so that no routine running on the spot carries on the old cleaning
      // behind it.
      spot->CleanableCleanEvent.Invoke();
    }
    co_await EndOfFrame{};
  }
}

// --- the manager ---

void CleanerStateManager::Describe(TypeBuilder<CleanerStateManager>& t) {
  t.Field<&CleanerStateManager::Initial>("Initial");
  t.Check(&CleanerStateManager::CheckData);
}

std::string CleanerStateManager::CheckData(const CleanerStateManager& manager) {
  return manager.Initial ? "" : "Initial: the cleaner's state must be set";
}

void CleanerStateManager::OnFirstFrame() {
  Initial->OnStateEnter();
  // Started on the state and not on this manager, so the routine belongs to the state component.
  Initial->StartRoutine(Initial->StateLoop());
}

}  // namespace airport
