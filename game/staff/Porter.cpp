/*
 * Drives a porter that carries paper from a producer to toilet stalls, in one endless coroutine on
 * the state component. Each round goes to the pick-up, lets the producer fill the stack, then
 * serves the first valid task of the list until the stack is empty or no stall needs paper, and
 * turns back to the rest point. The Porter component holds the stack and the task list that the
 * routine asks again and again, so a stall that changes meanwhile is noticed. A hand-over changes
 * both the porter's stack and the stall.
 */
#include "game/staff/Porter.h"

#include "game/agents/HumanAnimator.h"
#include "game/agents/HumanMover.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackableProducer.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoom.h"
#include "game/toilets/WCRoomService.h"

namespace airport {

namespace {
constexpr float kRestSeconds = 1.0f;       // at the rest point before looking for work
constexpr float kPickUpSeconds = 0.3f;     // at the pick-up once the producer has begun
constexpr float kHandOverSeconds = 0.2f;   // after each item handed over
}  // namespace

// --- tasks ---

void TaskData::Describe(RecordBuilder<TaskData>& r) {
  r.Field<&TaskData::DeliverService>("DeliverService");
  r.Field<&TaskData::DeliverTransform>("DeliverTransform");
}

// Needs DeliverService and its room to be set, which the porter's data check tests. The room's
// node must be active along with its parents, so a stall in a room that is switched off gets no
// paper.
bool TaskData::IsValid() const {
  return DeliverService->hasWCChargeAmount() && DeliverService->m_WCRoom->GetNode().ActiveInHierarchy();
}

void Porter::Describe(TypeBuilder<Porter>& t) {
  t.Field<&Porter::m_HumanAnimator>("m_HumanAnimator");
  t.Field<&Porter::m_StackingManager>("m_StackingManager");
  t.Field<&Porter::PorterRestTf>("PorterRestTf");
  t.Field<&Porter::PickProducer>("PickProducer");
  t.Field<&Porter::PickUpTransform>("PickUpTransform");
  t.Field<&Porter::PorterTaskDataList>("PorterTaskDataList");
  t.Check(&Porter::CheckData);
}

std::string Porter::CheckData(const Porter& porter) {
  if (!porter.m_HumanAnimator) return "m_HumanAnimator: the porter's animator must be set";
  if (!porter.m_StackingManager) return "m_StackingManager: the porter's stack must be set";
  if (!porter.PorterRestTf) return "PorterRestTf: the porter's rest point must be set";
  if (!porter.PickProducer) return "PickProducer: the producer of paper must be set";
  if (!porter.PickUpTransform) return "PickUpTransform: where the porter takes paper must be set";
  // The order matters: the room is reached through DeliverService, so that link is tested first. A
  // third task without its marker is reported as "PorterTaskDataList[2].DeliverTransform: ...". An
  // empty list passes, and such a porter rests for good.
  for (std::size_t i = 0; i < porter.PorterTaskDataList.size(); ++i) {
    const TaskData& task = porter.PorterTaskDataList[i];
    const std::string entry = "PorterTaskDataList[" + std::to_string(i) + "].";
    if (!task.DeliverService) return entry + "DeliverService: the stall must be set";
    if (!task.DeliverService->m_WCRoom) return entry + "DeliverService: the stall belongs to no WC room";
    if (!task.DeliverTransform) return entry + "DeliverTransform: where the paper is handed over must be set";
  }
  return "";
}

// Searches from the front on each call, so an earlier stall wins whenever it needs paper again.
// With stalls 0 and 2 in need it gives 0, and once 0 is served it gives 2. The pointer leads into
// the list itself and holds only while the list is not resized.
bool Porter::canGetValidData(TaskData*& taskData) {
  for (TaskData& task : PorterTaskDataList)
    if (task.IsValid()) {
      taskData = &task;
      return true;
    }
  taskData = nullptr;
  return false;
}

bool Porter::HasValidTask() const {
  for (const TaskData& task : PorterTaskDataList)
    if (task.IsValid()) return true;
  return false;
}

void Porter::OnFrame() { m_HumanAnimator->HasItem(*m_StackingManager); }

// --- the state ---

void PorterState_WaitForTask::Describe(TypeBuilder<PorterState_WaitForTask>& t) {
  t.Field<&PorterState_WaitForTask::m_Porter>("m_Porter");
  t.Field<&PorterState_WaitForTask::m_HumanMover>("m_HumanMover");
  t.Check(&PorterState_WaitForTask::CheckData);
}

std::string PorterState_WaitForTask::CheckData(const PorterState_WaitForTask& state) {
  if (!state.m_Porter) return "m_Porter: the porter must be set";
  if (!state.m_HumanMover) return "m_HumanMover: the porter's walker must be set";
  return "";
}

Routine PorterState_WaitForTask::WalkTo(Node* marker) {
  m_HumanMover->SetDestination(marker);
  auto arrived = WaitUntil([this] { return m_HumanMover->IsReached; });
  co_await arrived;
}

Routine PorterState_WaitForTask::StateLoop() {
  Porter& porter = *m_Porter;
  StackingManager& stack = *porter.m_StackingManager;
  // Awaited both before the first pick-up and at the end of each round. It asks about the tasks
  // only, not about what the porter carries.
  auto someTask = WaitUntil([&porter] { return porter.HasValidTask(); });

  // Resting.
  Routine toRest = WalkTo(porter.PorterRestTf);
  co_await toRest;
  co_await Seconds{kRestSeconds};
  co_await someTask;
  while (true) {
    // Picking up: the producer fills the stack by a routine of its own, on after the porter left.
    Routine toPickUp = WalkTo(porter.PickUpTransform);
    co_await toPickUp;
    porter.PickProducer->StartRoutine(porter.PickProducer->CanGiveStackable(&stack));
    // This frame and the 0.3 s let the producer put something on the stack before it is tested. If
    // the stack is still empty, the delivery loop is skipped and the porter turns back, to try
    // again while a stall needs paper.
    co_await EndOfFrame{};
    co_await Seconds{kPickUpSeconds};

    // Delivering, while a stall needs paper and the porter has some.
    TaskData* task = nullptr;
    // The task is looked up first, so it is set whenever the inner loop runs.
    while (porter.canGetValidData(task) && stack.HasItem()) {
      // Stays with the chosen stall while it needs paper, even if an earlier stall in the list
      // becomes valid meanwhile.
      while (task->IsValid() && stack.HasItem()) {
        m_HumanMover->SetDestination(task->DeliverTransform);
        // The second condition ends the walk early when the stall no longer needs paper or its
        // room goes inactive, so the porter can choose another.
        auto atStallOrDone = WaitUntil([this, task] { return m_HumanMover->IsReached || !task->IsValid(); });
        co_await atStallOrDone;
        // The wait may have ended for either reason, so the task decides whether anything is
        // handed over.
        if (task->IsValid()) {
          Routine handOver = CanDeliver(*task);
          co_await handOver;
        }
        // When the hand-over gave nothing, the next try comes on a later frame and not at once.
        co_await EndOfFrame{};
      }
      co_await EndOfFrame{};
    }

    // Back towards the rest point until a stall needs paper again.
    m_HumanMover->SetDestination(porter.PorterRestTf);
    co_await someTask;
  }
}

Routine PorterState_WaitForTask::CanDeliver(TaskData& task) {
  // Both early returns come before the stall is touched, so a failed try leaves it as it was.
  if (!task.IsValid()) co_return;
  Stackable* paper = nullptr;
  if (!m_Porter->m_StackingManager->GetLastStackable(paper)) co_return;
  WCRoomService& stall = *task.DeliverService;
  // One paper pays for the whole amount needed: a stall that needs 3 is charged 3, and the porter
  // still gives a single item.
  stall.OnChargeWc(stall.WCChargeAmountNeeded);
  stall.m_StackingManager->AddStackable(*paper);
  co_await Seconds{kHandOverSeconds};
}

void PorterStateManager::Describe(TypeBuilder<PorterStateManager>& t) {
  t.Field<&PorterStateManager::InitialState>("InitialState");
  t.Check(&PorterStateManager::CheckData);
}

std::string PorterStateManager::CheckData(const PorterStateManager& manager) {
  return manager.InitialState ? "" : "InitialState: the porter's state must be set";
}

// The routine is started on the state component, not on this manager.
void PorterStateManager::OnFirstFrame() { InitialState->StartRoutine(InitialState->StateLoop()); }

}  // namespace airport
