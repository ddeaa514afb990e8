/*
 * Hands out the places of a line by a running index and re-forms the line when a member leaves.
 * Joining takes the next place and subscribes the member's callback; leaving rewinds the index,
 * drops that callback and raises the event, whose callbacks come back for places from the front.
 */
#include "game/agents/CustomerWaitingQueue.h"

#include <algorithm>
#include <string>

#include "game/agents/QueuePoint.h"
#include "platform/core/World.h"

namespace airport {

void CustomerWaitingQueue::Describe(TypeBuilder<CustomerWaitingQueue>& t) {
  t.Field<&CustomerWaitingQueue::QueuePointList>("QueuePointList");
  t.Value<&CustomerWaitingQueue::lastIndex>("lastIndex");
  t.Value<&CustomerWaitingQueue::QueuePointCount>("QueuePointCount");
  t.Value<&CustomerWaitingQueue::CanGetFreeWaitingQueue>("CanGetFreeWaitingQueue");
  t.Check(&CustomerWaitingQueue::CheckData);
}

// With three places and lastIndex at 2, the caller gets the place at index 2 and lastIndex becomes
// 3; the next caller gets false.
bool CustomerWaitingQueue::CanGetWaitingQueue(QueuePoint*& queuePoint, RefreshCallback refreshPoint) {
  if (lastIndex >= QueuePointCount()) {
    queuePoint = nullptr;
    return false;
  }
  queuePoint = QueuePointList[static_cast<std::size_t>(lastIndex)];
  ++lastIndex;
  if (refreshPoint) *refreshPoint.membership = refreshPointEvent.Connect(refreshPoint.member, refreshPoint.thunk);
  return true;
}

void CustomerWaitingQueue::LeaveWaitingQueue(RefreshCallback refreshPoint) {
  // Must precede the Invoke below, or the returning members would continue from the old index
  // instead of the head.
  lastIndex = 0;
  if (!refreshPointEvent.Unsubscribe(refreshPoint.member, refreshPoint.thunk))
    GetWorld().Log().Write("CustomerWaitingQueue " + GetNode().Path() + ": a member left that was not in the line");
  refreshPointEvent.Invoke();
}

int CustomerWaitingQueue::GetMyIndexInQueue(const QueuePoint* queuePoint) const {
  const auto it = std::find(QueuePointList.begin(), QueuePointList.end(), queuePoint);
  return it == QueuePointList.end() ? -1 : static_cast<int>(it - QueuePointList.begin());
}

std::string CustomerWaitingQueue::CheckData(const CustomerWaitingQueue& queue) {
  for (std::size_t i = 0; i < queue.QueuePointList.size(); ++i)
    if (!queue.QueuePointList[i]) return "QueuePointList: place " + std::to_string(i) + " is not set";
  return "";
}

}  // namespace airport
