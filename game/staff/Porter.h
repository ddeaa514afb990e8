#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace airport {

class HumanAnimator;
class HumanMover;
class StackableProducer;
class StackingManager;
class WCRoomService;

// One toilet stall a porter serves: where it hands the paper over.
struct TaskData {
  static constexpr const char* kTypeName = "TaskData";

  WCRoomService* DeliverService = nullptr;
  Node* DeliverTransform = nullptr;

  // The stall still needs paper and its room's node is active.
  bool IsValid() const;

  static void Describe(RecordBuilder<TaskData>& r);
};

// A hired porter: its stack, its rest point, where it takes paper and the stalls it serves, in
// order of preference. Every frame it shows whether it carries anything.
class Porter final : public Component {
public:
  static constexpr const char* kTypeName = "Porter";
  static void Describe(TypeBuilder<Porter>& t);

  // The first task of the list that is valid; false, and no task, when none is.
  bool canGetValidData(TaskData*& taskData);
  bool HasValidTask() const;

  void OnFrame() override;

  // --- designer data ---
  HumanAnimator* m_HumanAnimator = nullptr;
  StackingManager* m_StackingManager = nullptr;
  Node* PorterRestTf = nullptr;
  StackableProducer* PickProducer = nullptr;
  Node* PickUpTransform = nullptr;  // where the producer serves the porter
  std::vector<TaskData> PorterTaskDataList;

private:
  static std::string CheckData(const Porter& porter);
};

// The porter's one state, for its whole life: it rests while no stall needs paper, then fetches
// paper at the pick-up and hands one item to each stall that needs it, in list order, until it
// carries nothing or no stall needs paper.
class PorterState_WaitForTask final : public Component {
public:
  static constexpr const char* kTypeName = "PorterState_WaitForTask";
  static void Describe(TypeBuilder<PorterState_WaitForTask>& t);

  Routine StateLoop();

  // --- designer data ---
  Porter* m_Porter = nullptr;
  HumanMover* m_HumanMover = nullptr;

private:
  static std::string CheckData(const PorterState_WaitForTask& state);
  // Walks to the marker and waits until it is reached.
  Routine WalkTo(Node* marker);
  // One item from the porter's stack to the stall, which is then refilled; nothing when the task
  // is no longer valid or the stack gives nothing (empty, or busy from a recent add).
  Routine CanDeliver(TaskData& task);
};

// Starts the porter's state at its first frame.
class PorterStateManager final : public Component {
public:
  static constexpr const char* kTypeName = "PorterStateManager";
  static void Describe(TypeBuilder<PorterStateManager>& t);

  void OnFirstFrame() override;

  // --- designer data ---
  PorterState_WaitForTask* InitialState = nullptr;

private:
  static std::string CheckData(const PorterStateManager& manager);
};

}  // namespace airport
