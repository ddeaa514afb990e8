#pragma once

#include <string>

#include "platform/core/Component.h"

namespace airport {

class Cleaner;
class CleanerCleanableProvider;
class HumanMover;

// The cleaner's one state and its endless routine: it rests until a room of its list needs
// cleaning, then goes through the list in order, cleaning every dirty spot of a room (in the
// skin's order) before it looks at the next, and walks home once a pass finds everything clean.
// While a room's upgrade is open it does not walk to that room's spots; a dirty spot it works on
// then is made clean at once, without its clean effects.
class CleanerState_WaitForTask final : public Component {
public:
  static constexpr const char* kTypeName = "CleanerState_WaitForTask";
  static void Describe(TypeBuilder<CleanerState_WaitForTask>& t);

  // Sends the cleaner to its rest point.
  void OnStateEnter();
  Routine StateLoop();

  // --- designer data ---
  Cleaner* m_Cleaner = nullptr;
  HumanMover* m_humanMover = nullptr;

private:
  static std::string CheckData(const CleanerState_WaitForTask& state);
  // Every dirty spot of the room, one after another.
  Routine CleanRoom(CleanerCleanableProvider& room);
};

// Starts the cleaner's routine at its first frame, after sending it to its rest point.
class CleanerStateManager final : public Component {
public:
  static constexpr const char* kTypeName = "CleanerStateManager";
  static void Describe(TypeBuilder<CleanerStateManager>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  CleanerState_WaitForTask* Initial = nullptr;

private:
  static std::string CheckData(const CleanerStateManager& manager);
};

}  // namespace airport
